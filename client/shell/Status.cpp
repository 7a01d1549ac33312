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
#include "protocol/AccountManager.h"
#include "protocol/Connection.h"
#include "protocol/GamePackets.h"
#include "protocol/LoginPackets.h"
#include "protocol/MessagePayloads.h"
#include "protocol/MessageQueue.h"
#include "shell/GameControl.h"
#include "gui/LinkPattern.h"
#include "shell/NWin32Exception.h"
#include "support/Paths.h"
#include "support/Preferences.h"
#include "support/Container.h"
#include "support/SysInc.h"
#include "support/MyException.h"
#include "support/Utils.h"
#include "support/tsysteminformation.h"

bool GamemasterFlag = false;
uint32_t RightClickCreature = 0;
int AutoRepeatAction = 0;
int64_t AutoRepeatStartTick = 0;
TReportData* CurrentReportData = nullptr;
int64_t LastReportTime = 0;
void (*linkwarningeventhandler)() = ShowLinkCopyWarning;

namespace {

// The text last handed to the clipboard functions.
std::unique_ptr<char[]> TaintedClipboardText;

// ---------------------------------------------------------------------------
// Error reports.

TGrowableArray<TErrorReport>& Reports() {
  static TGrowableArray<TErrorReport> Table(0, 0, 1, TErrorReport{});
  return Table;
}

void Empty(TErrorReport& Report) { Report = TErrorReport{}; }

// Index of the last used record, -1 when there is none.
int LastReport() {
  auto& Table = Reports();
  for (int i = Table.max; i >= Table.min; --i)
    if (Table.at(i).Title[0] != 0) return i;
  return -1;
}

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

const char* const CRASH_RECORD_START = "+---------------------------------------------------------------";
const char* const CRASH_RECORD_END = "----------------------------------------------------------------";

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
    TaintedClipboardText.reset();
    TLinkPattern::TopLevelNames();  // the pattern's table, built once
    SetTooltipText("");
  }
  ORVEK_CATCH0()
}

void ExitStatus() {
  ORVEK_TRY {
    ClearErrorReports();
    TaintedClipboardText.reset();
    SetTooltipText("");
    delete CurrentReportData;
    CurrentReportData = nullptr;
  }
  ORVEK_CATCH0()
}

void ShowLinkCopyWarning() {
  ORVEK_TRY {
    SetActionState(ACTIONSTATE_NONE);
    GUIMessageQueue.PushMessage({MSG_LINK_COPY_WARNING, 0, 0});
  }
  ORVEK_CATCH0()
}

bool ContainsLink(char* Text) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Text != nullptr, "Text", "", 0, "", 0);
    const size_t TextLength = std::strlen(Text);
    std::string Copy(Text, TextLength);
    LowerCaseText(Copy.data());
    ReplaceDisallowedCharacters(Copy.data(), '_', unsigned(-1));
    const size_t CopyLength = std::strlen(Copy.c_str());
    ORVEK_CHECK_TEXT(CopyLength == TextLength, "(CopyEnd - CopyBegin) == (TextEnd - TextBegin)", "CopyLength",
                     CopyLength, "TextLength", TextLength);
    const TLinkPattern Pattern(Copy);
    bool Found = false;
    size_t Position = 0, Begin = 0, End = 0;
    while (Pattern.find(Position, Begin, End)) {
      Found = true;
      if (Begin >= End) break;
      ReplaceDisallowedCharacters(Text + Begin, '?', unsigned(End - Begin));
      Position = End;
    }
    return Found;
  }
  ORVEK_CATCH0()
}

void CopyTextToClipboard(const char* Text, int Length) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Text != nullptr, "text", "", 0, "", 0);
    ORVEK_CHECK1(Length >= 0, Length);
    // A length beyond the text's end takes the text up to its end.
    const void* End = std::memchr(Text, 0, size_t(Length));
    const size_t Count = End != nullptr ? size_t(static_cast<const char*>(End) - Text) : size_t(Length);
    TaintedClipboardText.reset(new char[size_t(Length) + 1]());
    std::memcpy(TaintedClipboardText.get(), Text, Count);
    if (ContainsLink(TaintedClipboardText.get())) {
      if (linkwarningeventhandler != nullptr) linkwarningeventhandler();
    } else {
      SetClipboardText(TaintedClipboardText.get());
    }
  }
  ORVEK_CATCH1(Length)
}

void CopyStringToClipboard(const char* Text) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(Text != nullptr, "text", "", 0, "", 0);
    CopyTextToClipboard(Text, int(std::min<size_t>(std::strlen(Text), INT_MAX)));
  }
  ORVEK_CATCH0()
}

void CopyTaintedTextToClipboard() {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(TaintedClipboardText != nullptr, "TaintedClipboardText", "", 0, "", 0);
    SetClipboardText(TaintedClipboardText.get());
  }
  ORVEK_CATCH0()
}

const char* GetTaintedClipboardText() { return TaintedClipboardText.get(); }

// ---------------------------------------------------------------------------
// Error reports.

void ClearErrorReports() {
  auto& Table = Reports();
  for (int i = Table.min; i <= Table.max; ++i) Empty(Table.at(i));
}

void SetErrorReportTitle(const char* Title) {
  ORVEK_CHECK_TEXT(Title != nullptr, "Title != NULL", "", 0, "", 0);
  TErrorReport& Report = Reports().at(LastReport() + 1);
  Empty(Report);
  CopyText(Report.Title, Title, sizeof Report.Title);
}

void SetErrorReportDate(const char* Date) {
  ORVEK_CHECK_TEXT(Date != nullptr, "Date != NULL", "", 0, "", 0);
  const int Last = LastReport();
  if (Last < 0) return;
  TErrorReport& Report = Reports().at(Last);
  CopyText(Report.Date, Date, sizeof Report.Date);
}

void AddErrorReportLine(const char* Line) {
  ORVEK_CHECK_TEXT(Line != nullptr, "Line != NULL", "", 0, "", 0);
  const int Last = LastReport();
  if (Last < 0) return;
  TErrorReport& Report = Reports().at(Last);
  constexpr size_t Limit = sizeof Report.Lines - 1;
  size_t Length = std::strlen(Report.Lines);
  if (Length >= Limit) return;
  if (Length > 0) Report.Lines[Length++] = '\n';
  const size_t Take = std::min(std::strlen(Line), Limit - Length);
  std::memcpy(Report.Lines + Length, Line, Take);
  Report.Lines[Length + Take] = 0;
}

void AddErrorReportComment(const char* Comment) {
  ORVEK_CHECK_TEXT(Comment != nullptr, "Comment != NULL", "", 0, "", 0);
  const int Last = LastReport();
  if (Last < 0) return;
  TErrorReport& Report = Reports().at(Last);
  FormatText(Report.Comment, sizeof Report.Comment, "Comment: %s", Comment);
}

void DeleteLastErrorReport() {
  const int Last = LastReport();
  if (Last >= 0) Empty(Reports().at(Last));
}

int GetNumberOfErrorReports() { return LastReport() + 1; }

const TErrorReport& GetErrorReport(int Index) {
  static const TErrorReport EmptyReport{};
  auto& Table = Reports();
  if (Index < Table.min || Index > Table.max) return EmptyReport;
  return Table.at(Index);
}

std::string GetErrorReportDate(int Index) { return GetErrorReport(Index).Date; }

std::string GetErrorReportText(int Index) { return GetErrorReport(Index).Lines; }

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
void Section(std::vector<std::string>& Lines,
             const std::function<void(std::vector<std::string>&)>& Write, const char* Failure) {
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

std::string FormatCrashReportRecord(const std::vector<std::string>& Lines) {
  std::string Record = "\n";
  Record += CRASH_RECORD_START;
  Record += '\n';
  for (const std::string& Line : Lines) {
    Record += Line;
    Record += '\n';
  }
  Record += CRASH_RECORD_END;
  return Record;
}

bool AppendCrashReport(const std::string& Path, const std::string& Record) {
  namespace fs = std::filesystem;
  std::string Old;
  {
    std::ifstream In(Path, std::ios::binary);
    if (In) {
      std::ostringstream Content;
      Content << In.rdbuf();
      Old = Content.str();
    } else if (fs::exists(Path)) {
      return false;  // present but unreadable: keep it as it is
    }
  }
  const std::string Temporary = Path + ".tmp";
  {
    std::ofstream Out(Temporary, std::ios::binary | std::ios::trunc);
    Out << Old << Record;
    Out.flush();
    if (!Out) {
      std::error_code Ignored;
      fs::remove(Temporary, Ignored);
      return false;
    }
  }
  std::error_code Failed;
  fs::rename(Temporary, Path, Failed);
  if (Failed) {
    fs::remove(Temporary, Failed);
    return false;
  }
  return true;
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
      if (Line == "Player Position: [" || Line == "Windows Version: ")
        Line += " (truncated input line)";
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
    if (Handlers.Prepare) Handlers.Prepare();
  } catch (...) {
  }
  try {
    if (Handlers.ShowBox)
      Handlers.ShowBox(Text, Caption);
    else
      std::cerr << Caption << ": " << Text << std::endl;
  } catch (...) {
  }
  if (Handlers.Exit) Handlers.Exit(1);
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

void DeleteErrorFile() {
  std::error_code Ignored;
  std::filesystem::remove(GetFilePath(ERRORLOG_FILE, false), Ignored);
}

void RecordErrorReport(const TMyException& Error) {
  const std::vector<std::string> Lines = BuildCrashReportLines(
      Error, FormatCrashReportDate(std::time(nullptr)), GetCrashReportSections());
  AppendCrashReport(GetFilePath(ERRORLOG_FILE, false), FormatCrashReportRecord(Lines));
  SetErrorReportTitle(Lines[0].c_str());
  SetErrorReportDate(Lines[1].c_str());
  for (size_t i = 2; i < Lines.size(); ++i) AddErrorReportLine(Lines[i].c_str());
}

void WriteCrashReport(const TMyException& Error) {
  try {
    const std::vector<std::string> Lines = BuildCrashReportLines(
        Error, FormatCrashReportDate(std::time(nullptr)), GetCrashReportSections());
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
    case 10: case 11: case 12: return "Cannot initialize video graphics mode.";
    case 13: case 14: case 15: case 16: case 17: case 18: case 19: case 36:
      return "Video surface allocation failed.";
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
    case 1: case 2: case 3: case 4: case 5: case 6: case 20: case 24: case 25: case 28:
      return Reinstall;
    case 7: return "Please check the network settings of your system.";
    case 8: return "Please install DirectX version 5.0 or later.";
    case 9: return "Please switch to a graphics mode with a color depth of at least 16 bit.";
    case 10: case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 18: case 19:
      return OtherMode;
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
    case 26: case 27: return Rights;
    case 29: return "You can run only one Orvek client at once.";
    case 30: return "Please ensure your X Server is running properly.";
    case 31: return "Please ensure your X Server features an OpenGL extension.";
    case 32: return "Please switch your X Server to TrueColor mode (24 or 32 bit).";
    case 33: return "Please install an accelerated graphic card driver.";
    case 34: case 35: return Restart;
    case 36:
      return "Please avoid changing the screen resolution of Windows\n"
             "or other programs while Orvek is running.";
    default:
      return "Please submit a detailed report including the error code number\n"
             "to support@orvek.example.";
  }
}

void ShowStartupError(int Code) {
  const std::string Text = GetStartupErrorText(Code) + " (Error Code " + std::to_string(Code) +
                           ")\n\n" + GetStartupErrorAdvice(Code);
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
