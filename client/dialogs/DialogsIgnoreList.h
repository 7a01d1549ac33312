// "Edit Ignore List and White List": the names whose messages the console
// suppresses and the names that may always message the player, side by
// side, with their permanence, the lists' switches and the suppression of
// yelling and private messages. Nothing changes before "Ok".
#pragma once

#include <vector>

#include "gui/DialogElements.h"

class CIgnoreListDialog : public CGUIComposite {
 public:
  static constexpr int NAME_SIZE = 30;
  struct TLineRecord {
    char Name[NAME_SIZE] = {};
    bool Permanent = false;
  };
  // One side: its list box, its records (record k belongs to line k) and
  // its permanence box.
  struct TSide {
    CGUIListbox* List = nullptr;
    CGUICheckbox* Permanent = nullptr;
    std::vector<TLineRecord> Records;
    TTextStyle PermanentStyle;
  };

  CIgnoreListDialog();
  // 11 a selection changed, 602 "Ok", 709/710 add/delete on the ignore
  // side, 712/713 on the white side; any other event closes unchanged.
  void handleEvent(int EventID) override;
  // Every key reaches both lists.
  void handleKey(int Key) override;
  // A ticked or unticked permanence box recolours the selected name.
  bool handleLeftButtonUp(int X, int Y, int Modifiers) override;

  TSide Ignore;
  TSide White;
  CGUICheckbox* IgnoreActive = nullptr;
  CGUICheckbox* IgnoreYelling = nullptr;
  CGUICheckbox* IgnorePrivate = nullptr;
  CGUICheckbox* WhiteActive = nullptr;
  CGUICheckbox* AllowVIPs = nullptr;

 private:
  void fill(TSide& Side, char* Names, bool (*IsPermanent)(const char*));
  void add(TSide& Side);
  void remove(TSide& Side);
  void addLine(TSide& Side, const char* Name, bool Permanent);
  static void store(TSide& Side, int Line, const std::string& Name, bool Permanent);
};
