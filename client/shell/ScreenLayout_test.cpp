// Every screen as a player meets it, laid out with the skin table and the
// demo's fonts: the title screen, every dialog the pump opens in the states
// a server puts it in, the game screen and every side window. Each text
// button's label, each console tab's caption, each check box's text and
// each line of a text box or a list fits the area it is drawn in; no child
// reaches outside its parent and no two siblings overlap, unless its window
// lays it so; a press at the right edge of each button reaches it. The
// skins of the premium features, the cooldown bar and the volume button
// fit what the windows draw with them.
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
#include "chat/CooldownBar.h"
#include "dialogs/DialogFixture.h"
#include "dialogs/DialogsOptions.h"
#include "gui/DialogElements.h"
#include "gui/DialogStack.h"
#include "gui/DialogsGeneric.h"
#include "protocol/AccountManager.h"
#include "protocol/ImbuingStorage.h"
#include "protocol/Liveness.h"
#include "protocol/LoginPackets.h"
#include "protocol/MessagePayloads.h"
#include "protocol/PremiumManager.h"
#include "protocol/Stores.h"
#include "shell/FrameTick.h"
#include "shell/InputRouting.h"
#include "shell/MainWindow.h"
#include "shell/TitleWindow.h"
#include "sidepanel/ContentWindows.h"
#include "sidepanel/ContentWindowsPremium.h"
#include "store/DialogsIngameShop.h"
#include "store/DialogsMarket.h"
#include "store/IngameShop.h"
#include "store/Market.h"
#include "support/Hotkeys.h"
#include "tools/datfile/Theme.h"
#include "world/Inventory.h"
#include "world/Player.h"
#include "world/tcontainerview.h"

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
    {"CPreyWidget", "CMonsterAndBonusPane", "CInactivePreyButtonPane",
     "an inactive slot's button pane starts at y 189, on the last row of its 190-pixel monster pane"},
    {"CPreyWidget", "CMonsterSelectionPane", "CMonsterSelectionButtonPane",
     "a choosing slot's buttons start at y 160, inside the 190 pixels of its monster list's pane (the list ends "
     "at 156)"},
};

// Children that their window lays beyond its own rectangle on purpose: the
// parent's class and the child, matched like the layered pairs below, and
// how far the child may reach past the parent's right and bottom edges.
struct TOutside {
  const char* Parent;
  const char* Child;
  int Right, Below;
  const char* Reason;
};
const TOutside OUTSIDE[] = {
    {"CSelectOutfitDialog", "CGUITextRectangle \"Select an outfit", 0, 3,
     "the outfit dialog's six-line info text starts at y 186 of its 267 pixels"},
    {"CEnterGameDialog", "CGUILink", 0, 1, "with the token row the link (28 high) stands at y 117 of 144"},
    {"CIngameShopDialog", "", 1, 6,
     "the store's page stack and its page, 350 x 294 at (165, 86), end at 515 of 514 and 380 of 374"},
    {"CQuestLogDialog", "CGUIListbox", 0, 5, "the quest log's list is 273 high in a dialog 268 high"},
    {"CQuestLineDialog", "CGUIEditArea", 0, 5, "the quest line's description, 128 high from y 145, ends at 273 of 268"},
    {"CHelpMenu", "CGUITextRectangle \"Read the FAQ", 0, 8,
     "the help menu's last label, two lines at y 165, ends at 193 of 185"},
    {"CGraphicsOptionsDialog", "CGUITextButton \"Advanced\"", 0, 2,
     "the graphics options place \"Advanced\" (20 high) at y 167 of 185"},
    {"CAdvancedGraphicsOptionsDialog", "CGUITextRectangle \"Current framerate", 0, 4,
     "the frame rate's text line stands at y 267 of 277"},
    {"CHotkeyOptionsDialog", "CGUITextButton \"Equip\"", 0, 2,
     "the hotkey dialog's \"Equip\" (20 high) stands at y 323 of 341"},
    {"CHotkeyOptionsDialog", "CGUIPresetListbox", 0, 1, "the preset list, 52 high from y 290, ends at 342 of 341"},
    {"CHotkeyOptionsDialog", "CGUITextButton \"A\"", 0, 1, "the preset button \"A\" (12 high) stands at y 330 of 341"},
    {"CMarketBrowseOffersDialog", "CGUITextRectangle \"Coins:", 0, 14,
     "the coins line stands at y 358, below the 356 pixels"},
    {"CPreyDialog", "CPreyWidget", 32, 0,
     "the three prey slots stand 172 apart and are 170 wide: the third ends at 514 of 482"},
    {"CPreyDialog", "CGUITextRectangle \"Balance:", 0, 4, "the balance row (18 high) stands at y 335 of 349"},
    {"CPreyDialog", "CGUITextRectangle \"Available Bonus Rerolls:", 0, 4,
     "the bonus rerolls' row (18 high) stands at y 335 of 349"},
    {"CPreyDialog", "CGUIBorderedTextRectangle", 0, 7, "the balance and bonus boxes (24 high) stand at y 332 of 349"},
    {"CMonsterAndBonusPane", "CGUITextRectangle", 0, 30,
     "a locked slot's upper pane is 160 high; its time and bonus texts stay at y 160 and 176"},
    {"CImbueDetails", "CGUITextRectangle \"Balance:", 0, 2,
     "the imbuing page ends with its balance box, which stands 2 pixels above the 18-pixel \"Balance:\" text"},
    {"CPremiumWindowBody", "CGUITextRectangle", 8, 0,
     "a premium feature's text lines reach the side panel's 176 pixels, in a body of 168 inside the frame"},
    {"CBigInventoryWindow", "CStoreButtonWindow", 4, 0,
     "the store row is the side panel's 176 pixels wide in the fixed column's 172; its buttons end at 167"},
    {"CSmallInventoryWindow", "CStoreButtonWindow", 4, 0,
     "the store row is the side panel's 176 pixels wide in the fixed column's 172; its buttons end at 167"},
    {"CBigInventoryWindow", "CCombatButtonWindow", 0, 13, "the combat buttons, 190 high from y 4, end at 194 of 181"},
    {"CBigInventoryWindow", "CInventoryWindow", 0, 5,
     "the inventory, 182 high from y 4, ends at 186 of 181, its state row ending at 160"},
};

// Lists whose lines may be longer than the list, the whole line showing in
// its tooltip: the owner's class and the text that every line must show
// whole, the words that tell one line from another.
struct TCutLines {
  const char* Owner;
  const char* ShownUpTo;
  const char* Reason;
};
const TCutLines CUT_LINES[] = {
    {"CMarketBrowseOffersDialog", " (offer from",
     "a browse line, about 90 characters, is wider than the 334 pixels the 352-pixel list gives its text: amount, "
     "price, total and end date show, the trader in the line's tooltip"},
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

bool IsOutside(CGUIComponent* Parent, CGUIComponent* Child) {
  const std::string P = ClassName(Parent), D = Describe(Child);
  const TRect R = Child->getRect();
  return std::any_of(std::begin(OUTSIDE), std::end(OUTSIDE), [&](const TOutside& O) {
    return Matches(P, O.Parent) && Matches(D, O.Child) && R.x >= 0 && R.y >= 0 &&
           R.x + R.width <= Parent->getWidth() + O.Right && R.y + R.height <= Parent->getHeight() + O.Below;
  });
}

// A child that reaches beyond the rectangle of the component it lies in:
// a press there finds no one, since a composite routes it only inside its
// own rectangle.
void CheckInside(CGUIComponent* Root, CGUIComponent* Parent, CGUIComponent* Child, std::vector<std::string>& Problems) {
  if (!Shown(Child) || Parent == nullptr) return;
  const TRect R = Child->getRect();
  if (R.x >= 0 && R.y >= 0 && R.x + R.width <= Parent->getWidth() && R.y + R.height <= Parent->getHeight()) return;
  if (IsOutside(Parent, Child)) return;
  const std::string Where = PathOf(Child, Root);
  Problems.push_back((Where.empty() ? "" : Where + ": ") + Describe(Child) + " reaches outside " + ClassName(Parent) +
                     " of " + std::to_string(Parent->getWidth()) + "x" + std::to_string(Parent->getHeight()));
}

std::vector<std::string> SplitLines(const std::string& Text) {
  std::vector<std::string> Lines(1);
  for (char C : Text)
    if (C == '\n')
      Lines.emplace_back();
    else
      Lines.back().push_back(C);
  return Lines;
}

// Each line of a text box, a wrapped text and a list fits the width it is
// drawn in.
void CheckLines(CGUIComponent* Root, CGUIComponent* C, std::vector<std::string>& Problems) {
  if (!Shown(C)) return;
  std::vector<std::string> Lines;
  int Font = 0;
  if (auto* T = dynamic_cast<CGUITextRectangle*>(C); T != nullptr && dynamic_cast<CGUICheckbox*>(C->Parent) == nullptr)
    Lines = SplitLines(T->getFullText()), Font = T->TextStyle.FontNumber;
  if (auto* T = dynamic_cast<CGUIWrappingTextRectangle*>(C)) Lines = T->Lines, Font = T->TextStyle.FontNumber;
  const std::string Where = PathOf(C, Root);
  for (const std::string& Line : Lines)
    if (const int Wide = GetTextWidth(Font, Line.c_str()); Wide > C->getWidth())
      Problems.push_back(Where + ": line \"" + Line + "\" " + std::to_string(Wide) + " wide does not fit " +
                         Describe(C));
  auto* List = dynamic_cast<CGUIListbox*>(C);
  if (List == nullptr) return;
  const std::string Owner = C->Parent != nullptr ? ClassName(C->Parent) : "";
  const auto Cut = std::find_if(std::begin(CUT_LINES), std::end(CUT_LINES),
                                [&](const TCutLines& L) { return Matches(Owner, L.Owner); });
  for (int n = 0; n < List->Lines; ++n) {
    TListboxLine& Line = *List->LineList[static_cast<size_t>(n)];
    const std::string Text = Line.getText();
    const int Fits = Line.getFittingLength(List->TextWidth);
    if (Fits >= Line.getLength()) continue;
    if (Cut != std::end(CUT_LINES)) {
      const size_t Needed = Text.find(Cut->ShownUpTo);
      if (Needed != std::string::npos && static_cast<size_t>(Fits) >= Needed) continue;
    }
    Problems.push_back(Where + ": list line \"" + Text + "\" is cut after \"" +
                       Text.substr(0, static_cast<size_t>(Fits)) + "\" in " + Describe(C));
  }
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
  CheckLines(Root, C, Problems);
  if (auto* Stack = dynamic_cast<CGUIStackedComponent*>(C)) {
    // Its member lies where the stack lies, in the stack's parent.
    if (CGUIComponent* Member = Stack->getCurrentMember()) {
      CheckInside(Root, Stack->Parent, Member, Problems);
      Check(Root, Member, Problems);
    }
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
  for (CGUIComponent* Child : Children) {
    CheckInside(Root, C, Child, Problems);
    Check(Root, Child, Problems);
  }
}

std::vector<std::string> Problems(CGUIComponent* Root) {
  std::vector<std::string> Found;
  Check(Root, Root, Found);
  return Found;
}

// The shown text buttons under C, with their places on the screen.
void TextButtons(CGUIComponent* C, std::vector<CGUITextButton*>& Found) {
  if (!Shown(C)) return;
  if (auto* B = dynamic_cast<CGUITextButton*>(C)) Found.push_back(B);
  if (auto* Stack = dynamic_cast<CGUIStackedComponent*>(C)) {
    if (Stack->getCurrentMember() != nullptr) TextButtons(Stack->getCurrentMember(), Found);
    return;
  }
  if (auto* Composite = dynamic_cast<CGUIComposite*>(C))
    for (CGUIComponent* Child = Composite->getFirstChild(); Child != nullptr; Child = Child->getNext())
      TextButtons(Child, Found);
}

// Whether a window lays B's right edge beyond an ancestor on purpose: one of
// the children on B's way up reaches past its parent's right edge as
// OUTSIDE allows, and B's right edge lies out there.
bool RightEdgeLaidOutside(CGUIComponent* B) {
  const int Right = TDialogAccess::Place(B).x + B->getWidth();
  for (CGUIComponent* C = B; C->Parent != nullptr; C = C->Parent)
    if (Right > TDialogAccess::Place(C->Parent).x + C->Parent->getWidth() && IsOutside(C->Parent, C)) return true;
  return false;
}

// A press at the middle of the right edge of each enabled text button under
// Root, routed like the mouse's, reaches the button; the release goes off
// it, so that no button acts.
std::vector<std::string> Unpressed(CGUIComponent* Root) {
  std::vector<CGUITextButton*> Buttons;
  TextButtons(Root, Buttons);
  std::vector<std::string> Found;
  for (CGUITextButton* B : Buttons) {
    if (!B->Enabled || RightEdgeLaidOutside(B)) continue;
    const TPoint At = TDialogAccess::Place(B);
    const int X = At.x + B->getWidth() - 1, Y = At.y + B->getHeight() / 2;
    HandleMouseMove(X, Y);
    HandleLeftButtonDown(X, Y, 0);
    if (!B->Pressed)
      Found.push_back(PathOf(B, Root) + ": a press at (" + std::to_string(X) + "," + std::to_string(Y) +
                      ") does not reach " + Describe(B));
    HandleMouseMove(0, 0);
    HandleLeftButtonUp(0, 0, 0);
  }
  return Found;
}

// The Premium Features window with every feature, opened through the pump
// and restored from its minimised start.
CPremiumWindow* ShowPremiumFeatures() {
  std::vector<int> Every;
  for (int Feature = 1; Feature <= PREMIUM_TRIGGER_ARENA; ++Feature) Every.push_back(Feature);
  TPremiumManager::getInstance()->SetTriggers(Every);
  GUIMessageQueue.PushMessage(CMessageQueue::TMessageData{MSG_SHOW_PREMIUM_WIDGET, 0, 0});
  ProcessGUIMessage();
  std::vector<CGUIComponent*> Open{MainWindow};
  for (size_t i = 0; i < Open.size(); ++i) {
    if (auto* Window = dynamic_cast<CPremiumWindow*>(Open[i])) {
      Window->maximize();
      return Window;
    }
    if (auto* Composite = dynamic_cast<CGUIComposite*>(Open[i]))
      for (CGUIComponent* C = Composite->getFirstChild(); C != nullptr; C = C->getNext()) Open.push_back(C);
  }
  return nullptr;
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
    PatchProgress = -1;
    TBuddyManager::getInstance().clear();
    TAccountManager::getInstance().clearCharacters();
    GameDialogFixture::TearDown();
  }

  // The problems of the dialog a message opens ("no dialog" when it opens
  // none): its buttons pressed after Then (what the server sends next), its
  // layout after a frame, and each error that the GUI boundary caught on the
  // way (opening, pressing or drawing it), named by its report.
  std::vector<std::string> DialogProblems(const CMessageQueue::TMessageData& Message,
                                          const std::function<void()>& Then) {
    // Only this message: what the last dialog left queued (the prey dialog
    // asks for itself again) is dropped.
    GUIMessageQueue.ClearMessages();
    // The reports the opener put in (the error report dialog offers them).
    std::set<std::string> Prepared;
    for (int i = 0; i < GetNumberOfErrorReports(); ++i) Prepared.insert(ReportText(i));
    GUIMessageQueue.PushMessage(Message);
    ProcessGUIMessage();
    std::vector<std::string> Found;
    if (ModalWindow == nullptr) {
      Found.push_back("no dialog");
    } else {
      if (Then) Then();
      // A dialog that ended by itself (a download that failed) takes no press.
      if (GetActionState() == ACTIONSTATE_MODAL_DIALOG) Found = Unpressed(ModalWindow);
      RenderFrame(true);
      for (const std::string& Problem : Problems(ModalWindow)) Found.push_back(Problem);
      DiscardStackedModalDialogs();
      SetActionState(ACTIONSTATE_NONE);
      ProcessGUIMessage();
    }
    for (int i = 0; i < GetNumberOfErrorReports(); ++i) {
      if (Prepared.count(ReportText(i)) != 0) continue;
      const std::string Text = GetErrorReportText(i);
      Found.push_back(std::string("error report \"") + GetErrorReport(i).Title +
                      "\": " + Text.substr(Text.rfind('\n') + 1));
    }
    ClearErrorReports();
    return Found;
  }
  static std::string ReportText(int Index) {
    return std::string(GetErrorReport(Index).Title) + "\n" + GetErrorReportText(Index);
  }
};

struct TOpener {
  const char* Name;
  std::function<void()> Prepare;
  std::function<CMessageQueue::TMessageData()> Message;
  // What the server sends while the dialog is open.
  std::function<void()> Then{};
};

// A market offer ending at a fixed time.
void Offer(int List, bool Side, uint16_t Counter, int Amount, uint32_t Price, int State, const char* Trader) {
  AddMarketOffer(List, Side, 1799500000, Counter, w::Backpack, static_cast<uint16_t>(Amount), Price, State, Trader);
}

template <typename T>
T* OpenContent() {
  auto* Frame = dynamic_cast<CGUIModalDialog*>(ModalWindow);
  return Frame != nullptr ? dynamic_cast<T*>(Frame->Dialog) : nullptr;
}

std::vector<TOpener> Openers() {
  using M = CMessageQueue::TMessageData;
  const auto None = [] {};
  const auto Plain = [](int Type, intptr_t Data1 = 0, intptr_t Data2 = 0) {
    return [=] { return M{Type, Data1, Data2}; };
  };
  const auto TextDialog = [](int ObjectType, const char* Content, const char* Author, const char* Date) {
    return [=] {
      auto* Edit = new TEditTextData;
      Edit->ObjectType = ObjectType;
      Edit->Text = Text(Content);
      Edit->Author = Text(Author);
      Edit->Date = Text(Date);
      return M{MSG_EDIT_TEXT_DIALOG, MessageWord(Edit), 0};
    };
  };
  const auto Survey = [] {
    auto* Invitation = new TSurveyInvitationData;
    Invitation->Text = "Tell us what you think of the game.";
    return M{MSG_SURVEY_INVITATION_DIALOG, MessageWord(Invitation), 0};
  };
  return {
      {"message box", None,
       [] {
         return M{MSG_MESSAGE_BOX, MessageWord("Sorry"), MessageText("Wrong password.")};
       }},
      {"formatted box", None,
       [] {
         return M{MSG_FORMATTED_MESSAGE_BOX, MessageWord("Info"), MessageText("<b>Hello</b> world")};
       }},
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
      {"enter game, an authenticator linked", [] { Settings.LinkedAuthenticator = true; },
       Plain(MSG_ENTER_GAME_DIALOG)},
      {"wait character list", None, Plain(MSG_WAIT_CHARACTER_LIST, 50)},
      {"wait character list without a countdown", None, Plain(MSG_WAIT_CHARACTER_LIST, 0)},
      {"select character",
       [] {
         TAccountManager& Account = TAccountManager::getInstance();
         for (const char* Name : {"Demo Knight", "Aurelia Silverwind", "Bram"})
           Account.addCharacter(Name, "Loopback", 0, THostData{});
       },
       Plain(MSG_SELECT_CHARACTER_DIALOG)},
      {"death, an unfair fight", None, Plain(MSG_DEATH_DIALOG, 1, 40)},
      {"death, blessed", None, Plain(MSG_DEATH_DIALOG, 2)},
      {"death, for free", None, Plain(MSG_DEATH_DIALOG, 3)},
      {"death", None, Plain(MSG_DEATH_DIALOG, 0)},
      {"link copy", None, Plain(MSG_LINK_COPY_WARNING)},
      {"account data", None, Plain(MSG_ACCOUNT_DATA_WARNING)},
      {"move objects", [] { SetDraggedObject(TObjectInstance(w::GoldCoin, 20), 32100, 32200, 7, 1); },
       Plain(MSG_MOVE_OBJECTS_DIALOG)},
      {"show text", None, TextDialog(w::Grass, "a letter", "Ann", "today")},
      {"edit text", None, TextDialog(w::Blackboard, "a note", "Ann", "")},
      {"edit an empty text", None, TextDialog(w::Book, "", "", "")},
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
       [] {
         return M{MSG_BUG_REPORT_DIALOG, Coordinate(), MessageWord(new TBugReportText{"Ann", "a bug"})};
       }},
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
      {"set automap mark", None,
       [] {
         return M{MSG_SET_AUTOMAP_MARK_DIALOG, Coordinate(), 0};
       }},
      {"edit automap mark", None,
       [] {
         return M{MSG_EDIT_AUTOMAP_MARK_DIALOG, Coordinate(), MessageWord(new TAutomapMarker)};
       }},
      {"help", None, Plain(MSG_HELP_MENU)},
      {"tutorial hints", None, Plain(MSG_TUTORIAL_HINTS_MENU)},
      {"options", None, Plain(MSG_OPTIONS_MENU)},
      {"graphics options", None, Plain(MSG_GRAPHICS_OPTIONS_DIALOG)},
      {"advanced graphics options", None, Plain(MSG_ADVANCED_GRAPHICS_OPTIONS_DIALOG)},
      {"console options", None, Plain(MSG_CONSOLE_OPTIONS_DIALOG)},
      {"hotkey options", None, Plain(MSG_HOTKEY_OPTIONS_DIALOG)},
      {"hotkey options on an object hotkey",
       [] { GetHotkey(GetActiveHotkeyPreset(), 1).assign("", false, w::Rope, 0, 2); }, Plain(MSG_HOTKEY_OPTIONS_DIALOG),
       [] {
         // F2 chosen: its use modes are enabled.
         auto* Hotkeys = OpenContent<CHotkeyOptionsDialog>();
         ASSERT_NE(Hotkeys, nullptr);
         Hotkeys->HotkeyList->select(1);
         Hotkeys->HotkeyList->SelectTarget.fire();
       }},
      {"clone hotkey preset", None,
       [] {
         return M{MSG_CLONE_HOTKEY_PRESET_DIALOG, MessageWord(new std::vector<THotkey>(2)), 0};
       }},
      {"remove hotkey preset", None,
       [] {
         return M{MSG_REMOVE_HOTKEY_PRESET_DIALOG, MessageText("Knight"), 0};
       }},
      {"general options", None, Plain(MSG_GENERAL_OPTIONS_DIALOG)},
      {"message of the day", None, Plain(MSG_MESSAGE_OF_THE_DAY)},
      {"first survey invitation", [] { Settings.Survey.State = SURVEY_NOT_ANSWERED; }, Survey},
      {"survey asked again", [] { Settings.Survey.State = SURVEY_ASK_LATER; }, Survey},
      {"survey answered", [] { Settings.Survey.State = SURVEY_ANSWERED; }, Survey},
      {"export", None, Plain(MSG_EXPORT_DATA_DIALOG)},
      {"export successful", None, Plain(MSG_EXPORT_SUCCESSFUL)},
      {"download", [] { PatchProgress = 40; }, Plain(MSG_DOWNLOAD_DIALOG, 1)},
      {"error report",
       [] {
         SetErrorReportTitle("Debug Assertion 1100 Control.cpp 10");
         SetErrorReportDate("Thu Jan  1 00:00:00 1970");
       },
       Plain(MSG_ERROR_REPORT_DIALOG)},
      {"simple edit text", None,
       [] {
         return M{MSG_SIMPLE_EDIT_TEXT_DIALOG, MessageText("guild news"), 255};
       }},
      {"tutorial hint", None, Plain(MSG_TUTORIAL_HINT, 1)},
      {"report a name", None,
       [] {
         return M{MSG_REPORT_DIALOG, 0, MessageWord(new TReportData("Bob", false))};
       }},
      {"report, step 2", None, Plain(MSG_REPORT_DIALOG, 2)},
      {"report, step 3", None, Plain(MSG_REPORT_DIALOG, 3)},
      {"report a statement", None,
       [] {
         return M{MSG_REPORT_DIALOG, 0, MessageWord(new TReportData(7, "Bob", "Give me your gold"))};
       }},
      {"report, step 2", None, Plain(MSG_REPORT_DIALOG, 2)},
      {"report, step 3", None, Plain(MSG_REPORT_DIALOG, 3)},
      {"report a bot", None,
       [] {
         return M{MSG_REPORT_DIALOG, 0, MessageWord(new TReportData("Bob", true))};
       }},
      {"market", None, Plain(MSG_MARKET_DIALOG)},
      {"market offers", None, Plain(MSG_MARKET_DIALOG),
       [] {
         // The type searched and chosen, then the server's offers of it.
         auto* Browse = OpenContent<CMarketBrowseOffersDialog>();
         ASSERT_NE(Browse, nullptr);
         for (char C : std::string("backpack")) Browse->handleKey(C);
         ASSERT_GT(Browse->ObjectList->Lines, 0);
         Browse->ObjectList->select(0);
         Browse->ObjectList->SelectTarget.fire();
         Offer(2, MARKET_SELL, 1, 100, 12500, 4, "Grut");
         Offer(2, MARKET_SELL, 2, 1, 9000, 4, "Bram");
         Offer(2, MARKET_BUY, 3, 2000, 450, 4, "Ilse");
       }},
      {"market own offers", None, Plain(MSG_MARKET_OWN_OFFERS_DIALOG),
       [] {
         Offer(1, MARKET_SELL, 1, 100, 12500, 4, "");
         Offer(1, MARKET_BUY, 2, 2000, 450, 4, "");
       }},
      {"market offer history", None, Plain(MSG_MARKET_OWN_OFFERS_DIALOG),
       [] {
         auto* Own = OpenContent<CMarketOwnOffersDialog>();
         ASSERT_NE(Own, nullptr);
         Own->handleEvent(904);
         for (int State = 1; State <= 3; ++State) {
           Offer(0, MARKET_SELL, static_cast<uint16_t>(State), 100, 12500, State, "");
           Offer(0, MARKET_BUY, static_cast<uint16_t>(State), 2000, 450, State, "");
         }
       }},
      {"server dialog", None,
       [] {
         auto* Data = new TServerModalDialogData;
         Data->Title = "Quest";
         Data->Message = "Choose your reward.";
         Data->Buttons = {{"Accept", 1}, {"Decline", 2}};
         Data->Choices = {{"Sword", 1}, {"Shield", 2}};
         return M{MSG_SERVER_MODAL_DIALOG, MessageWord(Data), 0};
       }},
      {"server dialog of four buttons", None,
       [] {
         auto* Data = new TServerModalDialogData;
         Data->Title = "Travel";
         Data->Message = "Where do you want to go?";
         Data->Buttons = {{"North", 1}, {"South", 2}, {"East", 3}, {"West", 4}};
         return M{MSG_SERVER_MODAL_DIALOG, MessageWord(Data), 0};
       }},
      {"store", None, Plain(MSG_STORE_DIALOG)},
      {"store on a category",
       [] {
         // The tree and the offers of "Items", which the store opens on.
         TIngameShopManager* Shop = TIngameShopManager::getInstance();
         Shop->setCoinBalance(1000, 800);
         const auto Category = [](const char* Name) {
           TIngameShopCategory C;
           C.m_Name = Name;
           C.m_Order = 0;
           return C;
         };
         TIngameShopCategory Items = Category("Items");
         Items.m_Subcategories = {Category("Potions"), Category("Runes")};
         Shop->setCategories({Category("Premium Time"), Items, Category("Extras")});
         std::vector<TIngameShopOffer> Offers(2);
         std::vector<TIngameShopOfferPlacement> Placements;
         for (uint32_t i = 0; i < Offers.size(); ++i) {
           Offers[i].m_OfferID = i + 1;
           Offers[i].m_Name = i == 0 ? "Great Health Potion" : "Ultimate Mana Potion";
           Offers[i].m_Description = "Restores what a long fight took.";
           Offers[i].m_Price = 25 * (i + 1);
           Offers[i].m_Products = {{Offers[i].m_Name, "", {}, ""}};
           Placements.push_back({i + 1, "Items", static_cast<uint16_t>(i)});
         }
         Shop->setCategoryOffers("Items", Offers, Placements);
         Shop->m_SelectedCategoryName = "Items";
       },
       Plain(MSG_STORE_DIALOG)},
      {"store history", None, Plain(MSG_STORE_DIALOG),
       [] {
         auto* Store = OpenContent<CIngameShopDialog>();
         ASSERT_NE(Store, nullptr);
         Store->m_Sidebar->handleEvent(3);
         TIngameShopManager* Shop = TIngameShopManager::getInstance();
         Shop->m_HistorySignal(0, 2, true,
                               {TIngameShopHistoryEntry{1799500000, 250, "Great Health Potion", 0},
                                TIngameShopHistoryEntry{1799400000, -1000, "Gift to Bram", 1}});
         Shop->m_HistoryDoneSignal();
       }},
      {"token", None, Plain(MSG_TOKEN_DIALOG, MSG_RECONNECT_LOGIN_SERVER)},
      {"client no longer supported", None, Plain(MSG_CLIENT_UPDATE_NOTICE, 0)},
      {"client outdated", None, Plain(MSG_CLIENT_UPDATE_NOTICE, 2)},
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
      {"prey, an inactive slot",
       [] {
         PlayerData.PreyAllowed = true;
         TPreyStorage* Prey = TPreyStorage::getInstance();
         TPreyMonster Monster;
         Monster.Name = "Frost Dragon Hatchling";
         Monster.OutfitType = w::Rat;
         Prey->setInactive(0);
         Prey->setFreeRerollTime(0, 1200);
         Prey->setActive(1, 1, 40, 10, Monster);
         Prey->setTimeLeft(1, 7200);
         Prey->setFreeRerollTime(1, 0);
         Prey->setLocked(2, 1);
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
    for (const std::string& Problem : DialogProblems(Opener.Message(), Opener.Then)) ADD_FAILURE() << Problem;
  }
}

}  // namespace

namespace {

TEST_F(ScreenLayoutTest, TheTitleScreenFitsItsTexts) {
  delete MainWindow;
  MainWindow = new CMainWindow(800, 600);
  ASSERT_NE(MainWindow->TitleWindow, nullptr);
  for (const std::string& Problem : Problems(MainWindow)) ADD_FAILURE() << Problem;
  for (const std::string& Problem : Unpressed(MainWindow)) ADD_FAILURE() << Problem;
}

// The premium features' icons fill the 20-pixel slots of their lines.
TEST_F(ScreenLayoutTest, ThePremiumFeaturesIconsFillTheirSlots) {
  delete MainWindow;
  MainWindow = new CMainWindow(1024, 2000);
  MainWindow->setGameMode(true);
  CPremiumWindow* Window = ShowPremiumFeatures();
  ASSERT_NE(Window, nullptr);
  int Icons = 0;
  for (CGUIComponent* C = Window->Body->getFirstChild(); C != nullptr; C = C->getNext())
    if (auto* Icon = dynamic_cast<CGUISkinDisplay*>(C)) {
      ++Icons;
      EXPECT_EQ(Icon->getWidth(), 20) << Describe(Icon);
      EXPECT_EQ(Icon->getHeight(), 20) << Describe(Icon);
    }
  EXPECT_EQ(Icons, static_cast<int>(TPremiumManager::getInstance()->getTriggers().size()));
}

// The cooldown bar draws its strip from 32 pixels into it, over the whole
// 30 rows of the bar: the skin is wider than the offset and as high as the
// bar, so that it shows unshifted and without a seam.
TEST_F(ScreenLayoutTest, TheCooldownBarsStripCoversTheBar) {
  delete MainWindow;
  MainWindow = new CMainWindow(1024, 768);
  MainWindow->setGameMode(true);
  Settings.CooldownBar = true;
  RenderFrame(true);
  ASSERT_NE(MainWindow->ConsoleWindow, nullptr);
  CCooldownBarWindow* Bar = MainWindow->ConsoleWindow->CooldownBarWindow;
  ASSERT_NE(Bar, nullptr);
  const TDrawingListEntry& Strip = Bar->DrawingList[0];
  EXPECT_EQ(Strip.skin, 8);
  EXPECT_EQ(Strip.height, Bar->getHeight());
  EXPECT_GT(SkinWidth(Strip.skin), Strip.srcx);
  EXPECT_GE(SkinHeight(Strip.skin), Strip.height);
}

// The console's volume button, clicked with the mouse, shows the volume the
// next line is said at: say, yell, whisper, say again.
TEST_F(ScreenLayoutTest, TheVolumeButtonShowsTheVolumeItStandsAt) {
  delete MainWindow;
  MainWindow = new CMainWindow(1024, 768);
  MainWindow->setGameMode(true);
  RenderFrame(true);
  ASSERT_NE(MainWindow->ConsoleWindow, nullptr);
  CConsoleWindow& Console = *MainWindow->ConsoleWindow;
  const auto Icon = [](int Volume) {
    return Volume == TALK_YELL      ? tools::gfx::ICON_YELL
           : Volume == TALK_WHISPER ? tools::gfx::ICON_WHISPER
                                    : tools::gfx::ICON_SAY;
  };
  const int Volumes[] = {TALK_SAY, TALK_YELL, TALK_WHISPER, TALK_SAY};
  for (int Click = 0; Click <= 3; ++Click) {
    SCOPED_TRACE(Click);
    if (Click > 0) TDialogAccess::Click(Console.VolumeButton);
    EXPECT_EQ(Console.TalkVolume, Volumes[Click]);
    EXPECT_EQ(tools::gfx::LookOfSkin(Console.VolumeButton->ButtonUp).Kind, Icon(Console.TalkVolume));
    EXPECT_EQ(tools::gfx::LookOfSkin(Console.VolumeButton->ButtonDown).Kind, Icon(Console.TalkVolume));
  }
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
  TContainerView* Bag = TContainerViewManager::getInstance()->OpenView(0, TObjectInstance(w::Backpack, 0), "bag", false,
                                                                       true, true, 8, 8, 8);
  for (int i = 0; i < 4; ++i) Bag->InsertObject(8 + i, TObjectInstance(w::GoldCoin, i + 1));
  OpenContainerWindow(0);
  // The premium features of every kind, shown.
  ShowPremiumFeatures();
  for (const std::string& Problem : Problems(MainWindow)) ADD_FAILURE() << Problem;
  // The small inventory area in place of the full one.
  MainWindow->minimizeInventory(false);
  for (const std::string& Problem : Problems(MainWindow->FixedDialogFrame)) ADD_FAILURE() << Problem;
  CloseTradeOffers();
  TContainerViewManager::getInstance()->CloseAllViews();
}

}  // namespace
