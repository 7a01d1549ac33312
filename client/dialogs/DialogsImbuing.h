// The imbuing dialog: the item the server offered with its three slots, and
// for the selected slot the page that puts an imbuement into an empty slot
// (groups, imbuements, ingredients, protection charm, chance and cost) or
// the page that clears an occupied one. It reads the imbuing store, follows
// its signals and sends the two imbuing commands after a stacked "Yes".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/DialogElements.h"
#include "gui/GUI.h"
#include "protocol/ImbuingStorage.h"
#include "support/Signals.h"

// printf-style formatting into 1024 bytes (cut to 1023 characters).
std::string FormatString(const char* Format, ...) __attribute__((format(printf, 1, 2)));

// The money shown and compared by the imbuing and prey dialogs: carried
// gold plus bank balance, at most the largest signed 64-bit number.
int64_t GetShownMoney();

// A bordered box, centred text, as wide as a cost cell.
class CResourceTextRectangle : public CGUIBorderedTextRectangle {
 public:
  CResourceTextRectangle();
  void setText(const std::string& Text, TRGBColor Color);
};

// One ingredient cell: its icon in a frame and "have / need" under it.
class CAstralSource : public CGUIComposite {
 public:
  CAstralSource();
  void setCount(uint32_t Have, uint32_t Need);
  void clearCount();
  void draw(int Surface, int X, int Y) override;
  void handleMouseIdle(int X, int Y) override;

  CResourceTextRectangle* m_Count = nullptr;
  uint16_t m_ObjectType = 0;
  std::string m_Tooltip;
};

// A cost cell: a text button with the cost under it.
class CResourceCostButton : public CGUIComposite {
 public:
  CResourceCostButton(const char* Caption, CGUIComponent* Target, int EventID);
  void setCost(uint64_t Amount, TRGBColor Color);
  void handleMouseIdle(int X, int Y) override;

  CGUITextButton* m_Button = nullptr;
  CResourceTextRectangle* m_Cost = nullptr;
  std::string m_Tooltip;
};

class CImbueItemDetails : public CGUIComposite {
 public:
  explicit CImbueItemDetails(TGUIEventTarget SlotChanged);
  void fillSlots();
  void handleEvent(int EventID) override;
  void draw(int Surface, int X, int Y) override;

  int m_SelectedSlot = -1;
  TGUIEventTarget m_SlotChanged;
  CGUIListbox* m_SlotList = nullptr;
};

class CImbueDetails : public CGUIComposite {
 public:
  explicit CImbueDetails(CGUIComponent* Dialog);
  void handleEvent(int EventID) override;
  void draw(int Surface, int X, int Y) override;

  void refresh();
  void reset();
  void fillGroups();
  void fillImbuements();
  void selectImbuement();
  void showNoImbuementPage();
  void showImbuePage();
  void showClearPage();
  void confirm();

  // The chance and the cost that the imbue page shows.
  int chance() const;
  uint64_t cost() const;
  static bool playerHasPremium();

  CGUITextRectangle* m_Title = nullptr;
  CGUIListbox* m_GroupList = nullptr;
  CGUIListbox* m_ImbuementList = nullptr;
  CGUIWrappingTextRectangle* m_Description = nullptr;
  CGUIStackedComponent* m_PremiumStack = nullptr;
  CGUITextRectangle* m_Requirement = nullptr;
  CGUITextRectangle* m_SuccessLabel = nullptr;
  CGUITextRectangle* m_SuccessValue = nullptr;
  CGUIStackedComponent* m_LowerStack = nullptr;
  CGUITextRectangle* m_TimeText = nullptr;
  CResourceCostButton* m_ProtectionButton = nullptr;
  CResourceCostButton* m_ActionButton = nullptr;
  CGUIBorderedTextRectangle* m_Balance = nullptr;
  TImbuement m_Imbuement;
  TImbuementSlot m_Slot;
  bool m_ProtectionCharm = false;
  int m_SelectedSlot = -1;
  bool m_ImbueMode = true;
  // What the open confirmation names: "Yes" sends exactly this.
  struct TConfirmed {
    bool Open = false;
    bool Imbue = true;
    int Slot = -1;
    uint32_t ImbuementId = 0;
    bool ProtectionCharm = false;
  } m_Confirmed;
  // Closes the open confirmation (new data makes its text stale).
  void dropConfirmation();
  int m_PremiumPageA = 0, m_PremiumPageB = 0;
  int m_SourcesPage = 0, m_TimePage = 0, m_EmptyPage = 0;
  CGUIComponent* m_Dialog;
  std::vector<CAstralSource*> m_AstralSources;
};

class CImbueDialog : public CGUIComposite {
 public:
  CImbueDialog();
  ~CImbueDialog() override;
  void handleEvent(int EventID) override;
  void handleKey(int Key) override;

  CImbueItemDetails* m_ItemDetails = nullptr;
  CImbueDetails* m_Details = nullptr;
  boost::signals2::scoped_connection m_UpdateConnection;
  boost::signals2::scoped_connection m_MessageConnection;
};

// The money the imbuing page saw at its last draw (one value for the whole
// program); tests set it back.
extern int64_t LastImbuingMoney;
