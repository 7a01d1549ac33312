/*
 * Lets the player edit the ignore list and the white list on a working copy. The constructor fills
 * both sides from the chat lists; adding, deleting and ticking then change just the list boxes and
 * the records beside them. The current text of a name lives in its line and its permanence in the
 * record of the same index, so the two must stay in step. Event 602 joins them again and writes
 * everything back, while closing by another event drops the copy.
 */
#include "dialogs/DialogsIgnoreList.h"

#include <algorithm>
#include <memory>
#include <string>

#include "chat/Talk.h"
#include "dialogs/Dialogs.h"
#include "gui/ActionState.h"
#include "gui/DialogsGeneric.h"
#include "protocol/TalkModes.h"
#include "support/MyException.h"
#include "support/Utils.h"

namespace {

// Doubles as the mark of an unnamed line: event 602 skips a line with exactly this text. The
// comparison heeds case, so "New Entry" is saved as a name.
constexpr const char* NEW_ENTRY = "new entry";
constexpr TTextStyle LINE_STYLE{4, 224, 224, 224, LEFT_ALIGN};
constexpr TTextStyle IGNORED_STYLE{4, 248, 96, 96, LEFT_ALIGN};
constexpr TTextStyle ALLOWED_STYLE{4, 96, 248, 96, LEFT_ALIGN};

// The box gets no event target, so a click on it sends the dialog no event; handleLeftButtonUp
// finds the change by comparing instead.
CGUICheckbox* AddCheckbox(CGUIComposite* Owner, const char* Text, int X, int Y, int Width, int Height) {
  auto* Box = new CGUICheckbox(Text, nullptr, 0);
  Owner->addChildLast(Box);
  Owner->setChildGeometry(Box, X, Y, Width, Height);
  return Box;
}

void AddLabel(CGUIComposite* Owner, const char* Text, int X, int Y) {
  auto* Label = new CGUITextRectangle(SkinProperties.LabelText, Text, false, 0, 0, 1, 14);
  Owner->addChildLast(Label);
  Owner->setChildGeometry(Label, X, Y, 0, 14);
}

// Owner is both parent and event target, so its handleEvent must know EventID.
void AddButton(CGUIComposite* Owner, const char* Text, int X, int Y, int EventID) {
  Owner->addChildLast(new CGUITextButton(Text, 15, 16, nullptr, X, Y, Owner, EventID));
}

}  // namespace

// The permanent styles and the list boxes must be set up before fill, which uses both through
// addLine. The closing event 11 shows the permanence of the lines that fill selected.
CIgnoreListDialog::CIgnoreListDialog() {
  ORVEK_TRY {
    const TSize& Size = SkinProperties.IgnoreListDialog.Size;
    setSize(Size.width, Size.height);
    Ignore.PermanentStyle = IGNORED_STYLE;
    White.PermanentStyle = ALLOWED_STYLE;
    IgnoreActive = AddCheckbox(this, "Activate Ignore List", 0, 0, 242, 22);
    WhiteActive = AddCheckbox(this, "Activate White List", 256, 0, 242, 22);
    AddLabel(this, "Characters you wish to ignore:", 0, 35);
    AddLabel(this, "Characters you allow to message you:", 256, 35);
    for (TSide* Side : {&Ignore, &White}) {
      const int Left = Side == &Ignore ? 0 : 256;
      Side->List = new CGUIListbox(true, Left, 50, 242, 104, this, 11, nullptr, 0);
      // Lines can be renamed in place, so a record's name may lag behind its line until store is
      // called.
      Side->List->LineEditable = true;
      addChildLast(Side->List);
      setChildGeometry(Side->List, Left, 50, 242, 104);
    }
    AddButton(this, "Add", 161, 159, 709);
    AddButton(this, "Delete", 208, 159, 710);
    AddButton(this, "Add", 417, 159, 712);
    AddButton(this, "Delete", 464, 159, 713);
    Ignore.Permanent = AddCheckbox(this, "Ignore Permanently", 0, 158, 146, 22);
    White.Permanent = AddCheckbox(this, "Allow Permanently", 256, 158, 146, 22);
    AddLabel(this, "Global settings for ignoring messages:", 0, 197);
    AddLabel(this, "Global settings for allowing messages:", 256, 197);
    IgnoreYelling = AddCheckbox(this, "Ignore Yelling", 0, 215, 242, 22);
    AllowVIPs = AddCheckbox(this, "Allow VIPs to message you", 256, 215, 242, 22);
    IgnorePrivate = AddCheckbox(this, "Ignore Private Messages", 0, 250, 242, 22);

    IgnoreActive->setChecked(IgnoreListActive);
    IgnoreYelling->setChecked(IsModeIgnored(TALK_YELL));
    IgnorePrivate->setChecked(IsModeIgnored(TALK_PRIVATE_MESSAGE));
    WhiteActive->setChecked(WhiteListActive);
    AllowVIPs->setChecked(VIPsAllowed);
    fill(Ignore, GetIgnoreListNames(), IsIgnoredPermanently);
    fill(White, GetWhiteListNames(), IsWhiteListedPermanently);
    handleEvent(11);
  }
  ORVEK_CATCH0()
}

// Takes over the Names buffer and frees it with delete[] on return; null means no names. The text
// is split at line breaks and empty pieces are dropped: "zed\nAnna\n" gives two names, sorted to
// Anna, zed. A last name without a line break counts too.
void CIgnoreListDialog::fill(TSide& Side, char* Names, bool (*IsPermanent)(const char*)) {
  std::unique_ptr<char[]> Owned(Names);
  std::vector<std::string> List;
  if (Names != nullptr) {
    std::string Line;
    for (const char* C = Names; *C != 0; ++C) {
      if (*C != '\n') {
        Line += *C;
        continue;
      }
      if (!Line.empty()) List.push_back(Line);
      Line.clear();
    }
    if (!Line.empty()) List.push_back(Line);
  }
  // Being stable, the sort keeps names that differ only in case in the order they came.
  std::stable_sort(List.begin(), List.end(), [](const std::string& A, const std::string& B) {
    return CompareTextNoCase(A.c_str(), B.c_str(), -1) < 0;
  });
  // The permanence is looked up with the full name, before store cuts it to the record's size.
  for (const std::string& Name : List) addLine(Side, Name.c_str(), IsPermanent(Name.c_str()));
  if (Side.List->Lines > 0) Side.List->select(0);
}

// Grows the records as needed, leaving empty ones in any gap, then overwrites record Line, which
// must not be negative. A name keeps at most 29 characters, as the array of 30 also holds the end
// mark.
void CIgnoreListDialog::store(TSide& Side, int Line, const std::string& Name, bool Permanent) {
  if (Line >= static_cast<int>(Side.Records.size())) Side.Records.resize(static_cast<size_t>(Line) + 1);
  TLineRecord& Record = Side.Records[static_cast<size_t>(Line)];
  CopyText(Record.Name, Name.c_str(), sizeof Record.Name);
  Record.Permanent = Permanent;
}

// The record goes in first, while Lines is still the index of the line about to be added;
// afterwards it would land one too far.
void CIgnoreListDialog::addLine(TSide& Side, const char* Name, bool Permanent) {
  store(Side, Side.List->Lines, Name, Permanent);
  Side.List->addLine(Name, Permanent ? Side.PermanentStyle : LINE_STYLE, boost::any());
}

// Open edits are ended first so that typed text is in the lines. The selected line's text and box
// are then saved, because the box is about to serve the new line.
void CIgnoreListDialog::add(TSide& Side) {
  Ignore.List->endLineEdit();
  White.List->endLineEdit();
  const int Selected = Side.List->getSelection();
  if (Selected >= 0) store(Side, Selected, Side.List->getLineText(Selected), Side.Permanent->isChecked());
  const int Line = Side.List->Lines;
  addLine(Side, NEW_ENTRY, false);
  Side.List->select(Line);
  // The box has to match the new record, or the previous line's tick would be taken for the new
  // entry's at the next mouse release.
  Side.Permanent->setChecked(false);
  Side.List->startLineEdit();
}

void CIgnoreListDialog::remove(TSide& Side) {
  Side.List->endLineEdit();
  const int Selected = Side.List->getSelection();
  if (Selected >= 0) {
    // The lines are rebuilt from the records: every line's text (typed
    // into a new line or renamed in place) goes into its record first.
    for (int k = 0; k < Side.List->Lines; ++k)
      store(Side, k, Side.List->getLineText(k),
            k == Selected
                ? Side.Permanent->isChecked()
                : k < static_cast<int>(Side.Records.size()) && Side.Records[static_cast<size_t>(k)].Permanent);
    // The lines may go only now that their texts are in the records; addLine then numbers the
    // records from the emptied list.
    Side.List->clear();
    // A separate copy is needed because addLine writes into Records during the refill.
    std::vector<TLineRecord> Kept;
    for (size_t k = 0; k < Side.Records.size(); ++k)
      if (static_cast<int>(k) != Selected && Side.Records[k].Name[0] != 0) Kept.push_back(Side.Records[k]);
    // Only named records get a line, so record k stays the record of line k.
    Side.Records.clear();
    for (const TLineRecord& Record : Kept) addLine(Side, Record.Name, Record.Permanent);
  }
  // With nothing selected, another Delete does nothing until a line is chosen.
  Side.List->select(-1);
}

// Selecting, adding and deleting return early and keep the dialog open; the other events fall
// through to the reset of the action state.
void CIgnoreListDialog::handleEvent(int EventID) {
  ORVEK_TRY {
    switch (EventID) {
      case 11:
        for (TSide* Side : {&Ignore, &White}) {
          const int Selected = Side->List->getSelection();
          if (Selected >= 0 && Selected < static_cast<int>(Side->Records.size()))
            Side->Permanent->setChecked(Side->Records[static_cast<size_t>(Selected)].Permanent);
        }
        return;
      case 709: add(Ignore); return;
      case 710: remove(Ignore); return;
      case 712: add(White); return;
      case 713: remove(White); return;
      case 602: {
        // The lines in order, each with its record's permanence.
        const auto Names = [](TSide& Side, void (*Add)(const char*, bool)) {
          for (int k = 0; k < Side.List->Lines; ++k) {
            const std::string Name = Side.List->getLineText(k);
            const bool Permanent = k < static_cast<int>(Side.Records.size()) && Side.Records[size_t(k)].Permanent;
            if (!Name.empty() && Name != NEW_ENTRY) Add(Name.c_str(), Permanent);
          }
        };
        // The lists keep the names that the dialog could not show.
        Ignore.List->endLineEdit();
        // Clearing and refilling makes deleted and renamed names vanish without comparing old and
        // new.
        ClearListedNames(IgnoreList);
        Names(Ignore, AddToIgnoreList);
        IgnoreListActive = IgnoreActive->isChecked();
        if (IgnoreYelling->isChecked())
          IgnoreMode(TALK_YELL);
        else
          UnignoreMode(TALK_YELL);
        if (IgnorePrivate->isChecked())
          IgnoreMode(TALK_PRIVATE_MESSAGE);
        else
          UnignoreMode(TALK_PRIVATE_MESSAGE);
        // As on the ignore side, an edit still open must end before the lines are read, or the
        // typed name would be missed.
        White.List->endLineEdit();
        ClearListedNames(WhiteList);
        Names(White, AddToWhiteList);
        WhiteListActive = WhiteActive->isChecked();
        VIPsAllowed = AllowVIPs->isChecked();
        break;
      }
      default: break;
    }
    SetActionState(ACTIONSTATE_NONE);
  }
  ORVEK_CATCH1(EventID)
}

void CIgnoreListDialog::handleKey(int Key) {
  ORVEK_TRY {
    Ignore.List->handleKey(Key);
    White.List->handleKey(Key);
  }
  ORVEK_CATCH1(Key)
}

// The base class goes first so that the box already has its new state. A box that differs from the
// selected record means a changed permanence: record false and box ticked recolours the name and
// sets the record to true. Event 11 must have updated the box for a newly selected line by then,
// or the former line's state would be stored for it.
bool CIgnoreListDialog::handleLeftButtonUp(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    const bool Taken = CGUIComposite::handleLeftButtonUp(X, Y, Modifiers);
    if (!Taken) return false;
    for (TSide* Side : {&Ignore, &White}) {
      const int Selected = Side->List->getSelection();
      if (Selected < 0 || Selected >= static_cast<int>(Side->Records.size())) continue;
      const bool Permanent = Side->Permanent->isChecked();
      if (Side->Records[static_cast<size_t>(Selected)].Permanent == Permanent) continue;
      // Ends the edit so that the text read next, and written back in the new colour, includes
      // what was typed.
      Side->List->endLineEdit();
      const std::string Name = Side->List->getLineText(Selected);
      Side->List->setLineText(Selected, Name.c_str(), Permanent ? Side->PermanentStyle : LINE_STYLE);
      store(*Side, Selected, Name, Permanent);
    }
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// The Ok button sends 602 to the content, while the frame's own OkTarget is emptied afterwards.
// Cancel sends 2, which handleEvent knows no case for, so it closes without storing.
CGUIComponent* OpenIgnoreListDialog() {
  ORVEK_TRY {
    auto* Content = new CIgnoreListDialog;
    auto* Frame = new CGUIModalDialog("Edit Ignore List and White List", Content);
    Frame->setOkButton("Ok", 13, 14, Content, 602);
    Frame->OkTarget = TGUIEventTarget();
    Frame->setCancelButton("Cancel", Content, 2);
    return Frame;
  }
  ORVEK_CATCH0()
}
