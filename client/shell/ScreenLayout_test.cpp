// Every screen as a player meets it, laid out with the skin table and the
// demo's fonts: the title screen, every dialog the pump opens, the game
// screen and every side window. Each text button's label, each console
// tab's caption and each check box's text fits the area it is drawn in, and
// no two siblings overlap unless one is meant to lie over the other.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "chat/Buddies.h"
#include "chat/ConsoleTabs.h"
#include "chat/ConsoleWindow.h"
#include "gui/DialogStack.h"
#include "dialogs/DialogFixture.h"
#include "protocol/ImbuingStorage.h"
#include "gui/DialogElements.h"
#include "gui/DialogsGeneric.h"
#include "protocol/AccountManager.h"
#include "protocol/Liveness.h"
#include "protocol/MessagePayloads.h"
#include "protocol/Stores.h"
#include "support/Hotkeys.h"
#include "shell/MainWindow.h"
#include "shell/TitleWindow.h"
#include "sidepanel/ContentWindows.h"
#include "world/Inventory.h"
#include "world/tcontainerview.h"
#include "store/IngameShop.h"
#include "world/Player.h"

namespace {

namespace w = tools::dat::world;

// The space a label keeps from the edges of its button, on each side: the
// bevel of a drawn button.
constexpr int LABEL_MARGIN = 2;

std::string ClassName(const CGUIComponent* C) {
  int Status = 0;
  const char* Raw = typeid(*C).name();
  std::unique_ptr<char, void (*)(void*)> Name(abi::__cxa_demangle(Raw, nullptr, nullptr, &Status), std::free);
  return Status == 0 && Name ? Name.get() : Raw;
}

// How a component shows itself in a failure: its class, its text or skin,
// and its rectangle in its parent.
std::string Describe(CGUIComponent* C) {
  std::string Text = ClassName(C);
  if (auto* B = dynamic_cast<CGUITextButton*>(C)) Text += " \"" + std::string(B->Text) + "\"";
  if (auto* B = dynamic_cast<CGUIButton*>(C)) Text += " skin " + std::to_string(B->ButtonUp);
  if (auto* S = dynamic_cast<CGUISkinDisplay*>(C)) Text += " skin " + std::to_string(S->Skin);
  if (auto* T = dynamic_cast<CGUITextRectangle*>(C)) Text += " \"" + T->getFullText() + "\"";
  if (auto* B = dynamic_cast<CGUICheckbox*>(C)) Text += " \"" + B->Label->getFullText() + "\"";
  const TRect R = C->getRect();
  return Text + " at (" + std::to_string(R.x) + "," + std::to_string(R.y) + ") " + std::to_string(R.width) + "x" +
         std::to_string(R.height);
}

// The path of a component from the walk's root, for a failure's message.
std::string PathOf(CGUIComponent* C, CGUIComponent* Root) {
  std::string Path;
  for (CGUIComponent* P = C->Parent; P != nullptr && P != Root->Parent; P = P->Parent)
    Path = ClassName(P) + (Path.empty() ? "" : " > ") + Path;
  return Path;
}

bool Overlap(const TRect& A, const TRect& B) {
  return A.x < B.x + B.width && B.x < A.x + A.width && A.y < B.y + B.height && B.y < A.y + A.height;
}

// A stacked component shows its current member, or nothing.
CGUIComponent* ShownPart(CGUIComponent* C) {
  if (auto* Stack = dynamic_cast<CGUIStackedComponent*>(C)) return Stack->getCurrentMember();
  return C;
}

bool Shown(CGUIComponent* C) {
  CGUIComponent* Part = ShownPart(C);
  return Part != nullptr && Part->getWidth() > 0 && Part->getHeight() > 0;
}

// The combat buttons draw nothing of their own: only their buttons.
bool DrawsOnlyChildren(CGUIComponent* C) { return dynamic_cast<CCombatButtonWindow*>(C) != nullptr; }

// Where a component puts pixels in its parent: a text rectangle only where
// its lines are printed (it clips them to its rectangle), anything else all
// over its rectangle.
TRect Ink(CGUIComponent* C) {
  const TRect R = C->getRect();
  auto* Text = dynamic_cast<CGUITextRectangle*>(C);
  if (Text == nullptr) return R;
  const TTextStyle& Style = Text->TextStyle;
  std::vector<int> Widths;
  for (int Line = 0; Line < Text->getLineCount(); ++Line)
    Widths.push_back(GetTextWidth(Style.FontNumber, Text->getLine(Line)));
  while (!Widths.empty() && Widths.back() == 0) Widths.pop_back();
  if (Widths.empty()) return TRect{R.x, R.y, 0, 0};
  int Left = R.x + R.width, Right = R.x;
  for (int Width : Widths) {
    const int Start = Style.Alignment == CENTER_ALIGN  ? R.x + R.width / 2 - Width / 2
                      : Style.Alignment == RIGHT_ALIGN ? R.x + R.width - Width
                                                       : R.x;
    Left = std::min(Left, Start);
    Right = std::max(Right, Start + Width);
  }
  const int FontHeight = GetFontHeight(Style.FontNumber);
  int Top = R.y, Bottom = R.y;
  if (Text->getLineCount() == 1) {
    Top = R.y + (R.height - FontHeight) / 2;
    Bottom = Top + FontHeight;
  } else {
    Bottom = R.y + static_cast<int>(Widths.size() - 1) * GetFontLineHeight(Style.FontNumber) + FontHeight;
  }
  Left = std::max(Left, R.x), Top = std::max(Top, R.y);
  Right = std::min(Right, R.x + R.width), Bottom = std::min(Bottom, R.y + R.height);
  return TRect{Left, Top, std::max(0, Right - Left), std::max(0, Bottom - Top)};
}

// Siblings that their window lays one over the other: the parent's class
// and the two siblings, each matched by the start of its description
// (class, text or skin); an empty pattern matches anything.
struct TLayered {
  const char* Parent;
  const char* Lower;
  const char* Upper;
  const char* Reason;
};
const TLayered LAYERED[] = {
    {"CContentWindow", "", "CGUIResizer", "a side window's resize grip and resize edge lie over its body's lower edge"},
    {"CBigInventoryWindow", "CStoreButtonWindow", "CInventoryWindow",
     "the full inventory area lays its store row at y 164 over the empty lower end of the inventory (108 x 182 "
     "at y 4, its state row ending at 160)"},
    {"CSelectOutfitDialog", "CGUIFrameWindow", "CGUIButton skin 419",
     "the outfit and the mount frame carry their store button inside, 2 pixels from the top and right edges"},
    {"CIngameShopDialog", "CIngameShopItemDetails", "CGUIStackedComponent",
     "the store's page stack starts at y 86, inside the 92 pixels of the details box"},
    {"CPreyDialog", "CPreyWidget", "",
     "the prey dialog lays its price, balance and bonus rows (y 304 to 356) and its store button over the empty "
     "lower ends of its three slot widgets (170 x 334)"},
    {"CPreyWidget", "CMonsterSelectionPane", "CMonsterSelectionButtonPane",
     "a choosing slot's buttons start at y 160, inside the 190 pixels of its monster list's pane (the list ends "
     "at 156)"},
};

// The rectangles a shown component draws in, in its parent: its ink, or
// those of its children where it draws only them.
std::vector<TRect> Inks(CGUIComponent* C) {
  if (!DrawsOnlyChildren(C)) return {Ink(C)};
  std::vector<TRect> Found;
  for (CGUIComponent* Child = C->getFirstChild(); Child != nullptr; Child = Child->getNext())
    if (Shown(Child))
      for (const TRect& I : Inks(Child)) Found.push_back(TRect{C->OffsetX + I.x, C->OffsetY + I.y, I.width, I.height});
  return Found;
}

bool Collide(CGUIComponent* A, CGUIComponent* B) {
  for (const TRect& InkA : Inks(A))
    for (const TRect& InkB : Inks(B))
      if (Overlap(InkA, InkB)) return true;
  return false;
}

bool Matches(const std::string& Described, const char* Pattern) {
  return *Pattern == 0 || Described.rfind(Pattern, 0) == 0;
}

bool IsLayered(CGUIComponent* Parent, CGUIComponent* A, CGUIComponent* B) {
  const std::string P = ClassName(Parent), DA = Describe(A), DB = Describe(B);
  for (const TLayered& L : LAYERED) {
    if (!Matches(P, L.Parent)) continue;
    if ((Matches(DA, L.Lower) && Matches(DB, L.Upper)) || (Matches(DB, L.Lower) && Matches(DA, L.Upper))) return true;
  }
  return false;
}

// Every problem of the tree under Root, one line each.
void Check(CGUIComponent* Root, CGUIComponent* C, std::vector<std::string>& Problems) {
  const std::string Where = PathOf(C, Root);
  if (auto* B = dynamic_cast<CGUITextButton*>(C); B != nullptr && B->Text[0] != 0 && Shown(B)) {
    const int Width = GetTextWidth(B->TextStyle.FontNumber, B->Text);
    if (Width + 2 * LABEL_MARGIN > B->getWidth() || GetFontHeight(B->TextStyle.FontNumber) > B->getHeight())
      Problems.push_back(Where + ": label " + std::to_string(Width) + " wide does not fit " + Describe(B));
  }
  if (auto* Box = dynamic_cast<CGUICheckbox*>(C); Box != nullptr && Shown(Box)) {
    CGUITextRectangle* Label = Box->Label;
    const std::string Text = Label->getFullText();
    const int Width = GetTextWidth(Label->TextStyle.FontNumber, Text.c_str());
    const TRect L = Label->getRect();
    if (Width > L.width || GetFontHeight(Label->TextStyle.FontNumber) > L.height || L.x + L.width > Box->getWidth() ||
        L.y + L.height > Box->getHeight())
      Problems.push_back(Where + ": text " + std::to_string(Width) + " wide does not fit " + Describe(Box) +
                         " (label " + Describe(Label) + ")");
  }
  if (auto* Tab = dynamic_cast<CConsoleTab*>(C); Tab != nullptr && Shown(Tab)) {
    const TTextStyle& Style = SkinProperties.ConsoleTab.ActiveStyle;
    const int Width = GetTextWidth(Style.FontNumber, Tab->Caption.c_str());
    if (Width > SkinProperties.ConsoleTab.CaptionWidth ||
        SkinProperties.ConsoleTab.Caption.y + GetFontHeight(Style.FontNumber) > Tab->getHeight())
      Problems.push_back(Where + ": caption \"" + Tab->Caption + "\" does not fit its tab");
  }
  if (auto* Stack = dynamic_cast<CGUIStackedComponent*>(C)) {
    if (Stack->getCurrentMember() != nullptr) Check(Root, Stack->getCurrentMember(), Problems);
    return;
  }
  auto* Composite = dynamic_cast<CGUIComposite*>(C);
  if (Composite == nullptr) return;
  std::vector<CGUIComponent*> Children;
  for (CGUIComponent* Child = Composite->getFirstChild(); Child != nullptr; Child = Child->getNext())
    Children.push_back(Child);
  for (size_t i = 0; i < Children.size(); ++i)
    for (size_t j = i + 1; j < Children.size(); ++j) {
      CGUIComponent *A = Children[i], *B = Children[j];
      if (!Shown(A) || !Shown(B) || !Collide(A, B)) continue;
      if (IsLayered(C, A, B)) continue;
      Problems.push_back((Where.empty() ? "" : Where + " > ") + ClassName(C) + ": " + Describe(A) + " overlaps " +
                         Describe(B));
    }
  for (CGUIComponent* Child : Children) Check(Root, Child, Problems);
}

std::vector<std::string> Problems(CGUIComponent* Root) {
  std::vector<std::string> Found;
  Check(Root, Root, Found);
  return Found;
}

char* Text(const char* Value) {
  char* Copy = new char[std::strlen(Value) + 1];
  std::strcpy(Copy, Value);
  return Copy;
}

intptr_t Coordinate() { return MessageWord(new TCoordinate{32000, 32001, 7}); }

class ScreenLayoutTest : public GameDialogFixture {
 protected:
  void SetUp() override {
    GameDialogFixture::SetUp();
    // The demo's pictures: its fonts measure every text.
    tools::dat::SaveBytes(GetFilePath(PICTURE_FILE, false),
                          tools::gfx::EncodePictures(tools::gfx::BuildDemoPictureFile(GraphicsFixture::SkinRects())));
    ReloadPictureFile();
  }
  void TearDown() override {
    ConnectionLost = false;
    ClearErrorReports();
    TBuddyManager::getInstance().clear();
    GameDialogFixture::TearDown();
  }

  // The problems of the dialog a message opens ("no dialog" when it opens
  // none).
  std::vector<std::string> DialogProblems(const CMessageQueue::TMessageData& Message) {
    GUIMessageQueue.PushMessage(Message);
    ProcessGUIMessage();
    if (ModalWindow == nullptr) return {"no dialog"};
    std::vector<std::string> Found = Problems(ModalWindow);
    DiscardStackedModalDialogs();
    SetActionState(ACTIONSTATE_NONE);
    ProcessGUIMessage();
    return Found;
  }
};

struct TOpener {
  const char* Name;
  std::function<void()> Prepare;
  std::function<CMessageQueue::TMessageData()> Message;
};

std::vector<TOpener> Openers() {
  using M = CMessageQueue::TMessageData;
  const auto None = [] {};
  const auto Plain = [](int Type, intptr_t Data1 = 0, intptr_t Data2 = 0) {
    return [=] { return M{Type, Data1, Data2}; };
  };
  return {
      {"message box", None, [] { return M{MSG_MESSAGE_BOX, MessageWord("Sorry"), MessageWord(Text("Wrong password."))}; }},
      {"formatted box", None,
       [] { return M{MSG_FORMATTED_MESSAGE_BOX, MessageWord("Info"), MessageWord(Text("<b>Hello</b> world"))}; }},
      {"connecting login", None, Plain(MSG_CONNECTING_LOGIN)},
      {"connecting game", None, Plain(MSG_CONNECTING_GAME)},
      {"connection lost", [] { ConnectionLost = true; }, Plain(MSG_CONNECTION_LOST)},
      {"login wait", None,
       [] {
         auto* Wait = new TLoginWaitData;
         Wait->Text = "Too many players online.";
         return M{MSG_LOGIN_WAIT, MessageWord(Wait), 0};
       }},
      {"leave game", None, Plain(MSG_CONFIRM_LEAVE_GAME)},
      {"exit", None, Plain(MSG_EXIT_DIALOG)},
      {"enter game", None, Plain(MSG_ENTER_GAME_DIALOG)},
      {"wait character list", None, Plain(MSG_WAIT_CHARACTER_LIST, 50)},
      {"select character", None, Plain(MSG_SELECT_CHARACTER_DIALOG)},
      {"death", None, Plain(MSG_DEATH_DIALOG, 1, 40)},
      {"link copy", None, Plain(MSG_LINK_COPY_WARNING)},
      {"account data", None, Plain(MSG_ACCOUNT_DATA_WARNING)},
      {"move objects", [] { SetDraggedObject(TObjectInstance(w::GoldCoin, 20), 32100, 32200, 7, 1); },
       Plain(MSG_MOVE_OBJECTS_DIALOG)},
      {"edit text", None,
       [] {
         auto* Edit = new TEditTextData;
         Edit->ObjectType = w::Grass;
         Edit->Text = Text("a letter");
         Edit->Author = Text("Ann");
         Edit->Date = Text("today");
         return M{MSG_EDIT_TEXT_DIALOG, MessageWord(Edit), 0};
       }},
      {"edit list", None,
       [] {
         auto* List = new TEditListData;
         List->Text = Text("Ann\nBob");
         return M{MSG_EDIT_LIST_DIALOG, MessageWord(List), 0};
       }},
      {"outfit", None,
       [] {
         auto* Data = new TOutfitData;
         Data->OutfitType = w::Human;
         Data->Addons = 2;
         Data->Outfits = {{w::Human, "Citizen", 7}, {w::Rat, "Rat", 7}};
         Data->Mounts = {{1, "Horse", 0}};
         return M{MSG_SELECT_OUTFIT_DIALOG, MessageWord(Data), 0};
       }},
      {"bug report", None,
       [] { return M{MSG_BUG_REPORT_DIALOG, Coordinate(), MessageWord(new TBugReportText{"Ann", "a bug"})}; }},
      {"channels", None,
       [] {
         char* Names = new char[2 * CHANNEL_LIST_NAME_SIZE]();
         std::strcpy(Names, "Trade");
         std::strcpy(Names + CHANNEL_LIST_NAME_SIZE, "Help");
         return M{MSG_CHANNEL_DIALOG, MessageWord(new int[3]{2, 10, 11}), MessageWord(Names)};
       }},
      {"invite to channel", None, Plain(MSG_INVITE_TO_CHANNEL_DIALOG, 20)},
      {"exclude from channel", None, Plain(MSG_EXCLUDE_FROM_CHANNEL_DIALOG, 20)},
      {"ignore list", None, Plain(MSG_IGNORE_LIST_DIALOG)},
      {"add VIP", None, Plain(MSG_ADD_VIP_DIALOG)},
      {"edit VIP", [] { TBuddyManager::getInstance().addBuddy(77); }, Plain(MSG_EDIT_VIP_DIALOG, 77)},
      {"quest log", None, Plain(MSG_QUEST_LOG_DIALOG)},
      {"quest line", None, Plain(MSG_QUEST_LINE_DIALOG, 1)},
      {"website info", None, Plain(MSG_WEBSITE_INFO)},
      {"set automap mark", None, [] { return M{MSG_SET_AUTOMAP_MARK_DIALOG, Coordinate(), 0}; }},
      {"edit automap mark", None,
       [] { return M{MSG_EDIT_AUTOMAP_MARK_DIALOG, Coordinate(), MessageWord(new TAutomapMarker)}; }},
      {"help", None, Plain(MSG_HELP_MENU)},
      {"tutorial hints", None, Plain(MSG_TUTORIAL_HINTS_MENU)},
      {"options", None, Plain(MSG_OPTIONS_MENU)},
      {"graphics options", None, Plain(MSG_GRAPHICS_OPTIONS_DIALOG)},
      {"advanced graphics options", None, Plain(MSG_ADVANCED_GRAPHICS_OPTIONS_DIALOG)},
      {"console options", None, Plain(MSG_CONSOLE_OPTIONS_DIALOG)},
      {"hotkey options", None, Plain(MSG_HOTKEY_OPTIONS_DIALOG)},
      {"clone hotkey preset", None,
       [] { return M{MSG_CLONE_HOTKEY_PRESET_DIALOG, MessageWord(new std::vector<THotkey>(2)), 0}; }},
      {"remove hotkey preset", None, [] { return M{MSG_REMOVE_HOTKEY_PRESET_DIALOG, MessageWord(Text("Knight")), 0}; }},
      {"general options", None, Plain(MSG_GENERAL_OPTIONS_DIALOG)},
      {"message of the day", None, Plain(MSG_MESSAGE_OF_THE_DAY)},
      {"survey", None, [] { return M{MSG_SURVEY_INVITATION_DIALOG, MessageWord(new TSurveyInvitationData), 0}; }},
      {"export", None, Plain(MSG_EXPORT_DATA_DIALOG)},
      {"export successful", None, Plain(MSG_EXPORT_SUCCESSFUL)},
      {"download", None, Plain(MSG_DOWNLOAD_DIALOG, 1)},
      {"error report",
       [] {
         SetErrorReportTitle("Debug Assertion 1100 Control.cpp 10");
         SetErrorReportDate("Thu Jan  1 00:00:00 1970");
       },
       Plain(MSG_ERROR_REPORT_DIALOG)},
      {"simple edit text", None, [] { return M{MSG_SIMPLE_EDIT_TEXT_DIALOG, MessageWord(Text("guild news")), 255}; }},
      {"tutorial hint", None, Plain(MSG_TUTORIAL_HINT, 1)},
      {"report", None, [] { return M{MSG_REPORT_DIALOG, 0, MessageWord(new TReportData("Bob", false))}; }},
      {"market", None, Plain(MSG_MARKET_DIALOG)},
      {"market own offers", None, Plain(MSG_MARKET_OWN_OFFERS_DIALOG)},
      {"server dialog", None,
       [] {
         auto* Data = new TServerModalDialogData;
         Data->Title = "Quest";
         Data->Message = "Choose your reward.";
         Data->Buttons = {{"Accept", 1}, {"Decline", 2}};
         Data->Choices = {{"Sword", 1}, {"Shield", 2}};
         return M{MSG_SERVER_MODAL_DIALOG, MessageWord(Data), 0};
       }},
      {"store", None, Plain(MSG_STORE_DIALOG)},
      {"token", None, Plain(MSG_TOKEN_DIALOG, MSG_RECONNECT_LOGIN_SERVER)},
      {"client outdated", None, Plain(MSG_CLIENT_UPDATE_NOTICE, 0)},
      {"installer download", None, Plain(MSG_INSTALLER_DOWNLOAD_DIALOG)},
      {"prey not available", [] { PlayerData.PreyAllowed = false; }, Plain(MSG_PREY_DIALOG)},
      {"prey",
       [] {
         // Slot 0 active, slot 1 choosing, slot 2 locked.
         PlayerData.PreyAllowed = true;
         TPreyStorage* Prey = TPreyStorage::getInstance();
         const auto Monster = [](const char* Name) {
           TPreyMonster M;
           M.Name = Name;
           M.OutfitType = w::Rat;
           return M;
         };
         Prey->setActive(0, 2, 25, 7, Monster("Demon"));
         Prey->setTimeLeft(0, 3600);
         Prey->setFreeRerollTime(0, 0);
         Prey->setSelection(1, {Monster("Rat"), Monster("Cave Rat")});
         Prey->setFreeRerollTime(1, 90);
         Prey->setLocked(2, 0);
         Prey->setFreeRerollTime(2, 0);
       },
       Plain(MSG_PREY_DIALOG)},
      {"imbuing", None, Plain(MSG_IMBUING_DIALOG)},
  };
}

TEST_F(ScreenLayoutTest, EveryDialogOfThePumpFitsItsTexts) {
  for (const TOpener& Opener : Openers()) {
    SCOPED_TRACE(Opener.Name);
    Opener.Prepare();
    for (const std::string& Problem : DialogProblems(Opener.Message())) ADD_FAILURE() << Problem;
  }
}

}  // namespace

namespace {

TEST_F(ScreenLayoutTest, TheTitleScreenFitsItsTexts) {
  delete MainWindow;
  MainWindow = new CMainWindow(800, 600);
  ASSERT_NE(MainWindow->TitleWindow, nullptr);
  for (const std::string& Problem : Problems(MainWindow)) ADD_FAILURE() << Problem;
}

TEST_F(ScreenLayoutTest, TheGameScreenAndEverySideWindowFitTheirTexts) {
  delete MainWindow;
  MainWindow = new CMainWindow(1024, 2000);
  MainWindow->setGameMode(true);
  for (int Identifier : {SKILLS_WINDOW, BATTLE_WINDOW, VIP_WINDOW, NPCTRADE_WINDOW, UNJUSTPOINTS_WINDOW})
    MainWindow->openContentWindow(Identifier);
  // A trade with an offer on both sides, and a container of two pages.
  InitOwnOffer("Me");
  AddOwnOfferObject(TObjectInstance(w::Rope, 0));
  OpenTradeWindow();
  InitCounterOffer("Partner");
  AddCounterOfferObject(TObjectInstance(w::GoldCoin, 5));
  UpdateTradeWindow();
  TContainerView* Bag = TContainerViewManager::getInstance()->OpenView(
      0, TObjectInstance(w::Backpack, 0), "bag", false, true, true, 8, 8, 8);
  for (int i = 0; i < 4; ++i) Bag->InsertObject(8 + i, TObjectInstance(w::GoldCoin, i + 1));
  OpenContainerWindow(0);
  for (const std::string& Problem : Problems(MainWindow)) ADD_FAILURE() << Problem;
  // The small inventory area in place of the full one.
  MainWindow->minimizeInventory(false);
  for (const std::string& Problem : Problems(MainWindow->FixedDialogFrame)) ADD_FAILURE() << Problem;
  CloseTradeOffers();
  TContainerViewManager::getInstance()->CloseAllViews();
}

}  // namespace
