// Host entries (a login host or a game world) and the shuffled list of login
// hosts that the login road walks through.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class THostData {
 public:
  THostData();
  THostData(const THostData&) = default;
  THostData& operator=(const THostData&) = default;
  virtual ~THostData();

  void setHostName(const std::string& Name) { HostName = Name; }
  void setPort(uint16_t NewPort) { Port = NewPort; }
  // Byte1 is the first byte of the dotted form.
  void setAddress(uint8_t Byte1, uint8_t Byte2, uint8_t Byte3, uint8_t Byte4);
  std::string getAddressText() const;
  bool hasAddress() const;
  // Marks the host as failed with ErrorCode.
  void disable(int ErrorCode);
  // Usable again with no error (the start of a new login road).
  void enable();

  const std::string& getHostName() const { return HostName; }
  uint16_t getPort() const { return Port; }
  bool isEnabled() const { return Enabled != 0; }
  int getLastError() const { return LastError; }
  const std::vector<uint8_t>& getAddress() const { return Address; }

 private:
  std::string HostName;
  std::vector<uint8_t> Address;  // 4 bytes, network order; 0.0.0.0 = none yet
  uint16_t Port = 0;
  uint8_t Enabled = 1;
  int LastError = 0;
};

using THostList = std::vector<THostData>;
using THostPosition = THostList::iterator;

// One row of the built-in login-host table.
struct TLoginHostRow {
  std::string HostName;
  uint16_t Port;
};
// The table is a setting of the installation (support/InstallSettings.h): by
// default 8 rows, every one the operator's login host on port 7171.
// SetLoginHostTable replaces it until the end of the run.
constexpr int LOGIN_HOST_ROWS = 8;
const std::vector<TLoginHostRow>& GetLoginHostTable();
void SetLoginHostTable(std::vector<TLoginHostRow> Rows);

// The login-host list and its current position.
extern THostList HostList;
extern THostPosition m_CurrentHost;

// Builds the list from the table and shuffles it with a generator seeded from
// the millisecond clock (or from Seed).
void InitHostList();
void InitHostList(uint32_t Seed);
// Appends an entry; the current position goes back to the first entry.
THostData* AddHost();
// The first enabled entry after the current one, or hostsEnd().
THostPosition NextHost();
void DisableCurrentHost(int ErrorCode);
THostPosition hostsBegin();
THostPosition hostsEnd();
// Every entry enabled with no error, the first one current.
void RestartHostList();
void ClearHostList();
