// The country of the user's locale as three upper-case letters (ISO 3166
// alpha-3, such as "DEU"), the way the system information reports it.
#pragma once

#include <string>
#include <string_view>

namespace platform::sys {

// The country of the locale that LC_ALL, LC_ADDRESS or LANG name, in this
// order of precedence; empty when there is none (the "C" locale, say).
std::string LocaleCountryCode();

// The country of a locale name such as "de_DE.UTF-8@euro"; empty when the
// name carries no known territory.
std::string CountryCodeOfLocaleName(std::string_view Name);

// The alpha-3 code of an ISO 3166 alpha-2 code ("DE" -> "DEU"); empty when
// the code is unknown.
std::string CountryAlpha3(std::string_view Alpha2);

}  // namespace platform::sys
