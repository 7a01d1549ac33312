/*
 * Builds the list of login hosts from the installation's settings or a replacement table, shuffles
 * it by a seed and walks it with one shared position. InitHostList comes first; a caller then uses
 * the current entry, disables it on failure and asks NextHost for another until hostsEnd(). The
 * position is an iterator into the vector, so the functions that grow or empty the list also set
 * it anew.
 */
#include "protocol/HostManager.h"

#include <chrono>
#include <optional>

#include "support/InstallSettings.h"
#include "support/MyException.h"

namespace {

// The table: the installation's login hosts, unless a test replaced it.
std::optional<std::vector<TLoginHostRow>>& ReplacedTable() {
  static std::optional<std::vector<TLoginHostRow>> Table;
  return Table;
}

const std::vector<TLoginHostRow>& LoginHostTable() {
  static std::vector<TLoginHostRow> Table;
  // A replacement counts even when it has no rows: the optional is tested, not the vector.
  if (ReplacedTable()) return *ReplacedTable();
  // Refilled on each call without a replacement, so a reference from an earlier call sees its rows
  // rebuilt. Copy the table to keep it.
  Table.clear();
  for (const TLoginHostEntry& Entry : GetInstallSettings().LoginHosts)
    Table.push_back(TLoginHostRow{Entry.HostName, Entry.Port});
  return Table;
}

// The C runtime's generator as the host shuffle has always used it: 15-bit
// values from a linear congruential sequence.
class TRuntimeRandom {
 public:
  explicit TRuntimeRandom(uint32_t Seed) : State(Seed) {}
  uint32_t Next() {
    State = State * 214013u + 2531011u;
    return (State >> 16) & 0x7FFFu;
  }
  // Uniform in 0 .. Bound-1: 15-bit values combined as far as needed, values
  // beyond the largest whole multiple of Bound drawn again.
  uint32_t Below(uint32_t Bound) {
    uint64_t Range = 0x8000u;
    int Parts = 1;
    while (Range < Bound) {
      Range <<= 15;
      ++Parts;
    }
    // Bound must be at least 1. For Bound 3, 32768 % 3 is 2, so Limit is 32766 and the draws 32766
    // and 32767 are repeated; keeping them would favour 0 and 1.
    const uint64_t Limit = Range - Range % Bound;
    for (;;) {
      uint64_t Value = 0;
      for (int I = 0; I < Parts; ++I) Value = (Value << 15) | Next();
      if (Value < Limit) return static_cast<uint32_t>(Value % Bound);
    }
  }

 private:
  uint32_t State;
};

}  // namespace

THostList HostList;
THostPosition m_CurrentHost = HostList.end();

THostData::THostData() : Address(4, 0) {}

THostData::~THostData() = default;

void THostData::setAddress(uint8_t Byte1, uint8_t Byte2, uint8_t Byte3, uint8_t Byte4) {
  Address = {Byte1, Byte2, Byte3, Byte4};
}

std::string THostData::getAddressText() const {
  std::string Text;
  for (size_t I = 0; I < Address.size(); ++I) {
    if (I > 0) Text += '.';
    Text += std::to_string(Address[I]);
  }
  return Text;
}

bool THostData::hasAddress() const {
  for (uint8_t Byte : Address) {
    if (Byte != 0) return true;
  }
  return false;
}

void THostData::disable(int ErrorCode) {
  LastError = ErrorCode;
  Enabled = 0;
  // The trace point "Disable Host: server=%s error=%d" has no output in this program.
}

void THostData::enable() {
  Enabled = 1;
  LastError = 0;
}

const std::vector<TLoginHostRow>& GetLoginHostTable() { return LoginHostTable(); }

void SetLoginHostTable(std::vector<TLoginHostRow> Rows) { ReplacedTable() = std::move(Rows); }

THostData* AddHost() {
  HostList.emplace_back();
  // Growing the vector can move its entries, which would leave the old position dangling. The
  // returned pointer likewise holds only until the next append.
  m_CurrentHost = HostList.begin();
  return &HostList.back();
}

void InitHostList() {
  using namespace std::chrono;
  const auto Now = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  InitHostList(static_cast<uint32_t>(Now));
}

void InitHostList(uint32_t Seed) {
  ClearHostList();
  for (const auto& Row : LoginHostTable()) {
    THostData* Host = AddHost();
    Host->setHostName(Row.HostName);
    Host->setPort(Row.Port);
  }
  TRuntimeRandom Random(Seed);
  for (size_t I = 2; I <= HostList.size(); ++I) {
    const uint32_t J = Random.Below(static_cast<uint32_t>(I));
    std::swap(HostList[I - 1], HostList[J]);
  }
  m_CurrentHost = HostList.begin();
}

THostPosition NextHost() {
  ORVEK_CHECK_TEXT(m_CurrentHost != HostList.end(), "m_CurrentHost != hostsEnd()", "", 0, "", 0);
  // Steps at least once, so the current entry is left even if it is still enabled. Once the end is
  // reached, another call fails the check above.
  do {
    ++m_CurrentHost;
  } while (m_CurrentHost != HostList.end() && !m_CurrentHost->isEnabled());
  return m_CurrentHost;
}

void DisableCurrentHost(int ErrorCode) {
  ORVEK_CHECK_TEXT(m_CurrentHost != HostList.end(), "m_CurrentHost != hostsEnd()", "ErrorCode", ErrorCode, "", 0);
  m_CurrentHost->disable(ErrorCode);
}

THostPosition hostsBegin() { return HostList.begin(); }

THostPosition hostsEnd() { return HostList.end(); }

void RestartHostList() {
  for (auto& Host : HostList) Host.enable();
  m_CurrentHost = HostList.begin();
}

void ClearHostList() {
  HostList.clear();
  m_CurrentHost = HostList.end();
}
