/*
 * Finds the user's country in two steps. LocaleCountryCode first asks the C library for the
 * country stored in the locale that the environment selects. If that gives no three-letter code,
 * it works out the locale name from the environment itself, cuts the territory out of it and looks
 * that up in a static table of country codes. The parsing and lookup steps keep no state and
 * report failure as an empty string.
 */
#include "platform/sys/Locale.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform::sys {

namespace {

// ISO 3166-1, alpha-2 and alpha-3, sorted by alpha-2.
struct CountryPair {
  // Both arrays have room for the terminating zero, which the conversion of Alpha3 to std::string
  // depends on.
  char Alpha2[3];
  char Alpha3[4];
};
// CountryAlpha3 searches this by bisection, so a new entry must go in its alphabetical place; one
// out of order could make itself or others unfindable.
constexpr CountryPair Countries[] = {
    {"AD", "AND"}, {"AE", "ARE"}, {"AF", "AFG"}, {"AG", "ATG"}, {"AI", "AIA"}, {"AL", "ALB"}, {"AM", "ARM"},
    {"AO", "AGO"}, {"AQ", "ATA"}, {"AR", "ARG"}, {"AS", "ASM"}, {"AT", "AUT"}, {"AU", "AUS"}, {"AW", "ABW"},
    {"AX", "ALA"}, {"AZ", "AZE"}, {"BA", "BIH"}, {"BB", "BRB"}, {"BD", "BGD"}, {"BE", "BEL"}, {"BF", "BFA"},
    {"BG", "BGR"}, {"BH", "BHR"}, {"BI", "BDI"}, {"BJ", "BEN"}, {"BL", "BLM"}, {"BM", "BMU"}, {"BN", "BRN"},
    {"BO", "BOL"}, {"BQ", "BES"}, {"BR", "BRA"}, {"BS", "BHS"}, {"BT", "BTN"}, {"BV", "BVT"}, {"BW", "BWA"},
    {"BY", "BLR"}, {"BZ", "BLZ"}, {"CA", "CAN"}, {"CC", "CCK"}, {"CD", "COD"}, {"CF", "CAF"}, {"CG", "COG"},
    {"CH", "CHE"}, {"CI", "CIV"}, {"CK", "COK"}, {"CL", "CHL"}, {"CM", "CMR"}, {"CN", "CHN"}, {"CO", "COL"},
    {"CR", "CRI"}, {"CU", "CUB"}, {"CV", "CPV"}, {"CW", "CUW"}, {"CX", "CXR"}, {"CY", "CYP"}, {"CZ", "CZE"},
    {"DE", "DEU"}, {"DJ", "DJI"}, {"DK", "DNK"}, {"DM", "DMA"}, {"DO", "DOM"}, {"DZ", "DZA"}, {"EC", "ECU"},
    {"EE", "EST"}, {"EG", "EGY"}, {"EH", "ESH"}, {"ER", "ERI"}, {"ES", "ESP"}, {"ET", "ETH"}, {"FI", "FIN"},
    {"FJ", "FJI"}, {"FK", "FLK"}, {"FM", "FSM"}, {"FO", "FRO"}, {"FR", "FRA"}, {"GA", "GAB"}, {"GB", "GBR"},
    {"GD", "GRD"}, {"GE", "GEO"}, {"GF", "GUF"}, {"GG", "GGY"}, {"GH", "GHA"}, {"GI", "GIB"}, {"GL", "GRL"},
    {"GM", "GMB"}, {"GN", "GIN"}, {"GP", "GLP"}, {"GQ", "GNQ"}, {"GR", "GRC"}, {"GS", "SGS"}, {"GT", "GTM"},
    {"GU", "GUM"}, {"GW", "GNB"}, {"GY", "GUY"}, {"HK", "HKG"}, {"HM", "HMD"}, {"HN", "HND"}, {"HR", "HRV"},
    {"HT", "HTI"}, {"HU", "HUN"}, {"ID", "IDN"}, {"IE", "IRL"}, {"IL", "ISR"}, {"IM", "IMN"}, {"IN", "IND"},
    {"IO", "IOT"}, {"IQ", "IRQ"}, {"IR", "IRN"}, {"IS", "ISL"}, {"IT", "ITA"}, {"JE", "JEY"}, {"JM", "JAM"},
    {"JO", "JOR"}, {"JP", "JPN"}, {"KE", "KEN"}, {"KG", "KGZ"}, {"KH", "KHM"}, {"KI", "KIR"}, {"KM", "COM"},
    {"KN", "KNA"}, {"KP", "PRK"}, {"KR", "KOR"}, {"KW", "KWT"}, {"KY", "CYM"}, {"KZ", "KAZ"}, {"LA", "LAO"},
    {"LB", "LBN"}, {"LC", "LCA"}, {"LI", "LIE"}, {"LK", "LKA"}, {"LR", "LBR"}, {"LS", "LSO"}, {"LT", "LTU"},
    {"LU", "LUX"}, {"LV", "LVA"}, {"LY", "LBY"}, {"MA", "MAR"}, {"MC", "MCO"}, {"MD", "MDA"}, {"ME", "MNE"},
    {"MF", "MAF"}, {"MG", "MDG"}, {"MH", "MHL"}, {"MK", "MKD"}, {"ML", "MLI"}, {"MM", "MMR"}, {"MN", "MNG"},
    {"MO", "MAC"}, {"MP", "MNP"}, {"MQ", "MTQ"}, {"MR", "MRT"}, {"MS", "MSR"}, {"MT", "MLT"}, {"MU", "MUS"},
    {"MV", "MDV"}, {"MW", "MWI"}, {"MX", "MEX"}, {"MY", "MYS"}, {"MZ", "MOZ"}, {"NA", "NAM"}, {"NC", "NCL"},
    {"NE", "NER"}, {"NF", "NFK"}, {"NG", "NGA"}, {"NI", "NIC"}, {"NL", "NLD"}, {"NO", "NOR"}, {"NP", "NPL"},
    {"NR", "NRU"}, {"NU", "NIU"}, {"NZ", "NZL"}, {"OM", "OMN"}, {"PA", "PAN"}, {"PE", "PER"}, {"PF", "PYF"},
    {"PG", "PNG"}, {"PH", "PHL"}, {"PK", "PAK"}, {"PL", "POL"}, {"PM", "SPM"}, {"PN", "PCN"}, {"PR", "PRI"},
    {"PS", "PSE"}, {"PT", "PRT"}, {"PW", "PLW"}, {"PY", "PRY"}, {"QA", "QAT"}, {"RE", "REU"}, {"RO", "ROU"},
    {"RS", "SRB"}, {"RU", "RUS"}, {"RW", "RWA"}, {"SA", "SAU"}, {"SB", "SLB"}, {"SC", "SYC"}, {"SD", "SDN"},
    {"SE", "SWE"}, {"SG", "SGP"}, {"SH", "SHN"}, {"SI", "SVN"}, {"SJ", "SJM"}, {"SK", "SVK"}, {"SL", "SLE"},
    {"SM", "SMR"}, {"SN", "SEN"}, {"SO", "SOM"}, {"SR", "SUR"}, {"SS", "SSD"}, {"ST", "STP"}, {"SV", "SLV"},
    {"SX", "SXM"}, {"SY", "SYR"}, {"SZ", "SWZ"}, {"TC", "TCA"}, {"TD", "TCD"}, {"TF", "ATF"}, {"TG", "TGO"},
    {"TH", "THA"}, {"TJ", "TJK"}, {"TK", "TKL"}, {"TL", "TLS"}, {"TM", "TKM"}, {"TN", "TUN"}, {"TO", "TON"},
    {"TR", "TUR"}, {"TT", "TTO"}, {"TV", "TUV"}, {"TW", "TWN"}, {"TZ", "TZA"}, {"UA", "UKR"}, {"UG", "UGA"},
    {"UM", "UMI"}, {"US", "USA"}, {"UY", "URY"}, {"UZ", "UZB"}, {"VA", "VAT"}, {"VC", "VCT"}, {"VE", "VEN"},
    {"VG", "VGB"}, {"VI", "VIR"}, {"VN", "VNM"}, {"VU", "VUT"}, {"WF", "WLF"}, {"WS", "WSM"}, {"YE", "YEM"},
    {"YT", "MYT"}, {"ZA", "ZAF"}, {"ZM", "ZMB"}, {"ZW", "ZWE"},
};

bool IsUpper(char C) { return C >= 'A' && C <= 'Z'; }

// Accepts exactly three ASCII capitals. Null and the empty text that a locale without a country
// may give are both refused, which sends the caller on to its fallback.
bool IsAlpha3(const char* Text) {
  return Text != nullptr && std::strlen(Text) == 3 && IsUpper(Text[0]) && IsUpper(Text[1]) && IsUpper(Text[2]);
}

// The locale name that the environment chooses for the address category.
std::string EnvironmentLocaleName() {
  // The order is the precedence: LC_ALL overrides the category's own variable, and LANG is the
  // default. A variable set to an empty text counts as unset, so the search moves on.
  for (const char* Variable : {"LC_ALL", "LC_ADDRESS", "LANG"}) {
    const char* Value = std::getenv(Variable);
    if (Value != nullptr && *Value != 0) return Value;
  }
  return {};
}

}  // namespace

// The comparison is case-sensitive: "DE" gives "DEU", while "de" gives an empty string.
std::string CountryAlpha3(std::string_view Alpha2) {
  if (Alpha2.size() != 2) return {};
  const auto* End = std::end(Countries);
  // lower_bound yields the first entry not less than the key, which need not be equal. For "XX" it
  // stops at "YE", so the check below must compare again; for "ZZ" it returns End, which must not
  // be dereferenced.
  const auto* Found = std::lower_bound(
      std::begin(Countries), End, Alpha2,
      [](const CountryPair& Pair, std::string_view Key) { return std::string_view(Pair.Alpha2, 2) < Key; });
  if (Found == End || std::string_view(Found->Alpha2, 2) != Alpha2) return {};
  return Found->Alpha3;
}

std::string CountryCodeOfLocaleName(std::string_view Name) {
  // language[_territory][.codeset][@modifier]
  const size_t Underscore = Name.find('_');
  if (Underscore == std::string_view::npos) return {};
  std::string_view Territory = Name.substr(Underscore + 1);
  // Whichever of codeset and modifier comes first ends the territory: "pt_BR.utf8@x" leaves "BR",
  // and "sr_RS@latin" leaves "RS". With neither, the rest of the name is the territory.
  const size_t End = Territory.find_first_of(".@");
  if (End != std::string_view::npos) Territory = Territory.substr(0, End);
  // Territories that are not two letters long, such as "usa" or an empty one, are turned away by
  // the lookup's length check.
  return CountryAlpha3(Territory);
}

std::string LocaleCountryCode() {
  // The installed locale's own data first; it knows its country.
  locale_t Locale = newlocale(LC_ADDRESS_MASK, "", static_cast<locale_t>(nullptr));
  // newlocale returns null when the selected locale is not installed.
  if (Locale != static_cast<locale_t>(nullptr)) {
    std::string Code;
    const char* Text = nl_langinfo_l(_NL_ADDRESS_COUNTRY_AB3, Locale);
    // Copied now because the text belongs to the locale object and may not be used after
    // freelocale.
    if (IsAlpha3(Text)) Code = Text;
    freelocale(Locale);
    // The "C" locale loads but names no country, so it also goes on to the name, where the missing
    // underscore yields an empty result.
    if (!Code.empty()) return Code;
  }
  // A locale named in the environment but not installed: read its name.
  return CountryCodeOfLocaleName(EnvironmentLocaleName());
}

}  // namespace platform::sys
