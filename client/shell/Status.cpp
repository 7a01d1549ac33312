#include "shell/Status.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <system_error>

#include "graphics/Surface.h"
#include "gui/ActionState.h"
#include "gui/Clipboard.h"
#include "gui/LinkPattern.h"
#include "protocol/AccountManager.h"
#include "protocol/Connection.h"
#include "protocol/GamePackets.h"
#include "protocol/Login.h"
#include "protocol/LoginPackets.h"
#include "protocol/MessagePayloads.h"
#include "protocol/MessageQueue.h"
#include "protocol/Stores.h"
#include "shell/GameControl.h"
#include "shell/NWin32Exception.h"
#include "support/Container.h"
#include "support/MyException.h"
#include "support/Paths.h"
#include "support/Preferences.h"
#include "support/SysInc.h"
#include "support/Utils.h"
#include "support/tsysteminformation.h"

namespace {

// ---------------------------------------------------------------------------
// Packet types.

uint8_t PacketTypeRing[PACKET_TYPE_RING_SIZE] = {};
int PacketTypeIndex = 0;

std::function<void(std::vector<std::string>&)>& MainFrameLines() {
  static std::function<void(std::vector<std::string>&)> Lines;
  return Lines;
}

TFatalErrorHandlers& FatalHandlers() {
  static TFatalErrorHandlers Handlers;
  return Handlers;
}

}  // namespace

// ---------------------------------------------------------------------------
// Client status.

void InitStatus(bool Gamemaster) {
  ORVEK_TRY {
    SetConnectionState(OFFLINE);
    SetActionState(ACTIONSTATE_NONE);
    TimerTicks = 0;
    ClearPickedObjects();
    RightClickCreature = 0;
    PatchProgress = -1;
    GamemasterFlag = Gamemaster;
    GameLoginValues.BugReportsAllowed = false;
    AutoRepeatAction = 0;
    AutoRepeatStartTick = 0;
    delete CurrentReportData;
    CurrentReportData = nullptr;
    LastReportTime = 0;
    linkwarningeventhandler = ShowLinkCopyWarning;
    ORVEK_CHECK(linkwarningeventhandler!=NULL);
    ClearTaintedClipboardText();
    TLinkPattern::TopLevelNames();  // the pattern's table, built once
    SetTooltipText("");
  }
  ORVEK_CATCH0()
}

void ExitStatus() {
  ORVEK_TRY {
    ClearErrorReports();
    ClearTaintedClipboardText();
    SetTooltipText("");
    delete CurrentReportData;
    CurrentReportData = nullptr;
  }
  ORVEK_CATCH0()
}

// ---------------------------------------------------------------------------

void RecordPacketType(uint8_t Type) {
  PacketTypeRing[PacketTypeIndex] = Type;
  PacketTypeIndex = (PacketTypeIndex + 1) % PACKET_TYPE_RING_SIZE;
}

void ClearPacketTypes() {
  std::memset(PacketTypeRing, 0, sizeof PacketTypeRing);
  PacketTypeIndex = 0;
}

std::array<uint8_t, PACKET_TYPE_RING_SIZE> GetRecentPacketTypes() {
  std::array<uint8_t, PACKET_TYPE_RING_SIZE> Recent{};
  for (int n = PACKET_TYPE_RING_SIZE - 1, k = 0; n >= 0; --n, ++k)
    Recent[size_t(k)] = PacketTypeRing[(PacketTypeIndex + n) % PACKET_TYPE_RING_SIZE];
  return Recent;
}

// ---------------------------------------------------------------------------
// Crash report.

void SetMainFrameErrorInformation(std::function<void(std::vector<std::string>&)> Lines) {
  MainFrameLines() = std::move(Lines);
}

std::string FormatCrashReportDate(std::time_t Time) {
  const char* Text = std::ctime(&Time);
  if (Text == nullptr) return std::string();
  std::string Date(Text);
  while (!Date.empty() && (Date.back() == '\n' || Date.back() == '\r')) Date.pop_back();
  return Date;
}

void OutputSystemInformationLines(std::vector<std::string>& Lines) {
  const TSystemInformation& Info = GetSystemInformation();
  std::string Country(Info.m_CountryCode, sizeof Info.m_CountryCode);
  Country.resize(std::min(Country.find('\0'), Country.size()));
  Lines.push_back("Operating System: " + GetWindowsVersionName(Info.m_OSVersion) + " in " + Country);
  Lines.push_back("Processor: " + GetProcessorDescription());
  Lines.push_back("Video Card: " + GetVideoCardDescription());
}

bool AppendPacketTypesLine(TFixedText& Out) {
  const auto Recent = GetRecentPacketTypes();
  bool Any = false;
  for (uint8_t Type : Recent) Any = Any || Type != 0;
  if (!Any) return false;
  Out.text("Last Packet Types:");
  for (uint8_t Type : Recent) Out.character(' ').unsignedDecimal(Type, 3);
  return true;
}

void AppendEngineLine(TFixedText& Out, int Engine) {
  static const char* const Names[] = {"DirectX5", "OpenGL", "DirectX9"};
  Out.text("Graphic Engine: ");
  if (Engine >= 0 && Engine <= 2)
    Out.text(Names[Engine]);
  else
    Out.decimal(Engine);
  Out.text(" (").decimal(Engine).character(')');
}

void OutputControlErrorInformations(std::vector<std::string>& Lines) {
  OutputSystemInformationLines(Lines);
  char Line[128];
  TFixedText Out(Line, sizeof Line);
  if (AppendPacketTypesLine(Out)) Lines.push_back(Out.c_str());
}

namespace {

// Runs one guarded section: its lines, or its "(exception)" line alone.
void Section(std::vector<std::string>& Lines, const std::function<void(std::vector<std::string>&)>& Write,
             const char* Failure) {
  if (!Write) return;
  std::vector<std::string> Own;
  try {
    Write(Own);
  } catch (...) {
    Own.assign(1, Failure);
  }
  Lines.insert(Lines.end(), Own.begin(), Own.end());
}

}  // namespace

std::vector<std::string> BuildCrashReportLines(const TMyException& Error, const std::string& Date,
                                               const TCrashReportSections& Sections) {
  std::vector<std::string> Lines;
  Lines.push_back("Debug Assertion 1100 " + Error.getErrorLocation());
  Lines.push_back(Date);
  if (Sections.Engine) {
    Section(
        Lines,
        [&](std::vector<std::string>& Out) {
          char Line[64];
          TFixedText Text(Line, sizeof Line);
          AppendEngineLine(Text, Sections.Engine());
          Out.push_back(Text.c_str());
        },
        "Graphic Engine: (exception)");
  }
  Section(Lines, Sections.ControlLines, "OutputControlErrorInformations: (exception)");
  Section(Lines, Sections.MainFrameLines, "OutputErrorInformations: (exception)");
  Section(Lines, Sections.PlayerLines, "Player Name: (exception)");
  std::istringstream Message(Error.getErrorMessage());
  for (std::string Line; std::getline(Message, Line);) Lines.push_back(Line);
  return Lines;
}

bool AppendCrashReport(const std::string& Path, const std::string& Record) {
  std::string Old;
  {
    std::ifstream In(Path, std::ios::binary);
    if (In) {
      std::ostringstream Content;
      Content << In.rdbuf();
      Old = Content.str();
    } else if (std::filesystem::exists(Path)) {
      return false;  // present but unreadable: keep it as it is
    }
  }
  return WriteFileSafely(Path, Old + Record);
}

void ReadErrorReportFile(const std::string& Path) {
  std::ifstream In(Path);
  if (!In) return;
  int State = 0;
  std::string Line;
  while (true) {
    std::getline(In, Line);
    if (In.bad()) {
      Line += " (bad input file)";
    } else if (In.fail()) {
      break;
    }
    if (!Line.empty() && Line.back() == '\r') Line.pop_back();
    if (!Line.empty()) {
      if (Line == "Player Position: [" || Line == "Windows Version: ") Line += " (truncated input line)";
      if (Line[0] == '-') {
        State = 0;
      } else if (Line[0] == '+') {
        if (State != 0) DeleteLastErrorReport();
        State = 1;
      } else if (State == 1) {
        SetErrorReportTitle(Line.c_str());
        State = 2;
      } else if (State == 2) {
        SetErrorReportDate(Line.c_str());
        State = 3;
      } else if (State == 3) {
        AddErrorReportLine(Line.c_str());
      }
    }
    if (In.bad() || In.eof()) break;
  }
}

std::string GetErrorText(const TMyException& Error) {
  const std::string Message = Error.getErrorMessage();
  const std::string Head = Error.getErrorLocation() + ": ";
  // The innermost level starts with the location of the place the error
  // arose; the outer levels name the places it passed.
  size_t At = Message.rfind("\n" + Head);
  if (At != std::string::npos) {
    At += 1;
  } else if (Message.compare(0, Head.size(), Head) == 0) {
    At = 0;
  } else {
    return Message;
  }
  return Message.substr(At + Head.size());
}

// ---------------------------------------------------------------------------
// Fatal errors.

void SetFatalErrorHandlers(TFatalErrorHandlers Handlers) { FatalHandlers() = std::move(Handlers); }

void FatalErrorExit(const char* Text, const char* Caption) {
  TFatalErrorHandlers& Handlers = FatalHandlers();
  try {
    Handlers.Prepare();
  } catch (...) {
  }
  try {
    if (Handlers.ShowBox)
      Handlers.ShowBox(Text, Caption);
    else
      std::cerr << Caption << ": " << Text << std::endl;
  } catch (...) {
  }
  Handlers.Exit(1);
  std::exit(1);
}

// ---------------------------------------------------------------------------
// The crash report file.

TCrashReportSections GetCrashReportSections() {
  TCrashReportSections Sections;
  Sections.Engine = [] { return curEngine; };
  Sections.ControlLines = OutputControlErrorInformations;
  Sections.MainFrameLines = MainFrameLines();
  Sections.PlayerLines = OutputPlayerInformations;
  return Sections;
}

void ReadPreviousErrorReport() {
  ORVEK_TRY {
    const std::string Path = GetFilePath(ERRORLOG_FILE, false);
    if (!FileExists(Path.c_str())) return;
    ReadErrorReportFile(Path);
  }
  ORVEK_CATCH0()
}

void RecordErrorReport(const TMyException& Error) {
  std::vector<std::string> Lines =
      BuildCrashReportLines(Error, FormatCrashReportDate(std::time(nullptr)), GetCrashReportSections());
  // The report of this run holds what the next start reads back.
  for (std::string& Line : Lines) Line = CrashReportLine(Line);
  AppendCrashReport(GetFilePath(ERRORLOG_FILE, false), FormatCrashReportRecord(Lines));
  SetErrorReportTitle(Lines[0].c_str());
  SetErrorReportDate(Lines[1].c_str());
  for (size_t i = 2; i < Lines.size(); ++i) AddErrorReportLine(Lines[i].c_str());
}

void WriteCrashReport(const TMyException& Error) {
  try {
    const std::vector<std::string> Lines =
        BuildCrashReportLines(Error, FormatCrashReportDate(std::time(nullptr)), GetCrashReportSections());
    AppendCrashReport(GetFilePath(ERRORLOG_FILE, false), FormatCrashReportRecord(Lines));
  } catch (...) {
    // No record; the box is still shown.
  }
  FatalErrorExit(
      "The Orvek client encountered a critical error and had to be stopped.\n\n"
      "A detailed error report has been written to the error file which\n"
      "you are asked to submit at your next login.",
      "Orvek Error - Debug Assertion");
}

// ---------------------------------------------------------------------------
// Start-up errors.

std::string GetStartupErrorText(int Code) {
  auto File = [](const char* Verb, const char* Path) {
    return std::string("Cannot ") + Verb + " file '" + Path + "'.";
  };
  switch (Code) {
    case 1: return File("find", GetApplicationFilePath("Orvek.dat"));
    case 2: return File("find", GetApplicationFilePath("Orvek.spr"));
    case 3: return File("find", GetApplicationFilePath("Orvek.pic"));
    case 4: return File("open", GetApplicationFilePath("Orvek.dat"));
    case 5: return File("open", GetApplicationFilePath("Orvek.spr"));
    case 6: return File("open", GetApplicationFilePath("Orvek.pic"));
    case 7: return "Cannot initialize Windows Sockets.";
    case 8: return "Cannot initialize DirectX.";
    case 9: return "Too low color depth detected.";
    case 10:
    case 11:
    case 12: return "Cannot initialize video graphics mode.";
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 36: return "Video surface allocation failed.";
    case 20: return "Cannot find application directory.";
    case 21: return "Cannot find directory for temporary files.";
    case 22: return "Cannot find user's application data directory.";
    case 23: return "Cannot create folder within user's application data directory.";
    case 24: return File("find", GetFilePath(PATCHER_FILE, false));
    case 25: return File("execute", GetFilePath(PATCHER_FILE, false));
    case 26: return File("rename", GetFilePath(PATCHER_FILE, false));
    case 27: return File("rename", GetTempFilePath("impossible_file.txt"));
    case 28: return "The application is corrupted.";
    case 29: return "A Orvek client is already running.";
    case 30: return "Cannot open X Server display.";
    case 31: return "X Server has no OpenGL extension.";
    case 32: return "X Server has no TrueColor.";
    case 33: return "Cannot create OpenGL context.";
    case 34: return "Segmentation Fault.";
    case 35: return "Bus Error.";
    default: return "Unknown error.";
  }
}

std::string GetStartupErrorAdvice(int Code) {
  constexpr const char* Reinstall = "Please re-install the program.";
  constexpr const char* OtherMode = "Please choose another video graphics mode.";
  constexpr const char* Rights = "Please run Orvek with full administration rights once.";
  constexpr const char* Restart =
      "Please restart Orvek. In case this problem occurs repeatedly\nplease re-install the program.";
  switch (Code) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 20:
    case 24:
    case 25:
    case 28: return Reinstall;
    case 7: return "Please check the network settings of your system.";
    case 8: return "Please install DirectX version 5.0 or later.";
    case 9: return "Please switch to a graphics mode with a color depth of at least 16 bit.";
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19: return OtherMode;
    case 21:
      return "Please ensure your operation system provides a directory\n"
             "for common application data files.";
    case 22:
      return "Please ensure your operation system provides a directory\n"
             "for user specific application data files.";
    case 23: {
      char Text[1024];
      FormatText(Text, sizeof Text,
                 "Please ensure you have 'write access' to your\n"
                 "user specific application data directory at\n'%s'",
                 UserFolder);
      return Text;
    }
    case 26:
    case 27: return Rights;
    case 29: return "You can run only one Orvek client at once.";
    case 30: return "Please ensure your X Server is running properly.";
    case 31: return "Please ensure your X Server features an OpenGL extension.";
    case 32: return "Please switch your X Server to TrueColor mode (24 or 32 bit).";
    case 33: return "Please install an accelerated graphic card driver.";
    case 34:
    case 35: return Restart;
    case 36:
      return "Please avoid changing the screen resolution of Windows\n"
             "or other programs while Orvek is running.";
    default:
      return "Please submit a detailed report including the error code number\n"
             "to support@orvek.example.";
  }
}

void ShowStartupError(int Code) {
  const std::string Text =
      GetStartupErrorText(Code) + " (Error Code " + std::to_string(Code) + ")\n\n" + GetStartupErrorAdvice(Code);
  FatalErrorExit(Text.c_str(), "Orvek Error");
}

void OutputPlayerInformations(std::vector<std::string>& Lines) {
  TAccountManager& Account = TAccountManager::getInstance();
  const auto Active = Account.getActiveCharacter();
  if (Active == Account.charactersEnd()) return;
  Lines.push_back("Player Name: " + Active->getName() + " (" + Active->getWorldName() + ")");
  char Address[32];
  FormatText(Address, sizeof Address, "%s:%d", Active->Host.getAddressText().c_str(),
             static_cast<int>(Active->Host.getPort()));
  std::string Line = "Player Action:";
  for (const char* c = Address; *c != 0; ++c) {
    char Code[8];
    FormatText(Code, sizeof Code, " %03u", static_cast<unsigned>(static_cast<uint8_t>(*c)));
    Line += Code;
  }
  Lines.push_back(Line);
}
