// The prey dialog: one column per prey slot whose panes follow the slot's
// state (the monster and its bonus, the monster list to choose from, the
// reroll and unlock buttons), and below them the list reroll price, the
// balance and the bonus rerolls. Every question and notice replaces the
// dialog as the modal window; the answer goes to the one prey event handler,
// which sends it and opens the dialog anew.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/DialogElements.h"
#include "gui/GUI.h"
#include "support/Signals.h"

class TPreyData;

// "< 1min" under a minute, else hours and minutes.
std::string FormatPreyTime(int64_t Seconds);
std::string GetPreyBonusName(int Type);
// The tooltip of a slot's prey: monster, duration, value, type and what the
// bonus does; empty without a slot record.
std::string GetPreyTooltip(const TPreyData* Slot);

// Deletes the open modal window (after the event that asked for this, when
// one is being handled) and makes Dialog the modal window, centred.
void ReplaceModalDialog(CGUIComponent* Dialog);
void RequestListReroll(int Slot);
void RequestBonusReroll(int Slot);

class TPreyUpdateHandler {
 public:
  explicit TPreyUpdateHandler(uint8_t Slot) : m_Slot(Slot) {}
  virtual ~TPreyUpdateHandler() = default;
  virtual void onUnlockOptionChanged() {}
  virtual void onTimeLeftChanged() {}
  virtual void onFreeRerollTimeChanged() {}
  virtual void onBonusChanged() {}
  virtual void onMonsterChanged() {}
  virtual void onMonsterListChanged() {}

  std::shared_ptr<TPreyData> slot() const;
  uint8_t m_Slot;
};

// Receives the answers of the prey questions and notices.
class TPreyEventHandler : public CGUIComposite {
 public:
  void handleEvent(int EventID) override;
  int m_PreySlot = 0;
};
TPreyEventHandler& GetPreyEventHandler();

class CMonsterAndBonusPane : public CGUIComposite, public TPreyUpdateHandler {
 public:
  CMonsterAndBonusPane(uint8_t Slot, int PaneHeight);
  void onTimeLeftChanged() override;
  void onBonusChanged() override;
  void onMonsterChanged() override;

  CGUITextRectangle* m_Title = nullptr;
  CGUICreatureDisplay* m_Creature = nullptr;
  CGUITextRectangle* m_Time = nullptr;
  CGUITextRectangle* m_Bonus = nullptr;

 private:
  void setPreyTooltips();
};

class CMonsterSelectionPane : public CGUIComposite, public TPreyUpdateHandler {
 public:
  CMonsterSelectionPane(uint8_t Slot, int PaneHeight);
  void onMonsterListChanged() override;
  void handleEvent(int EventID) override;

  CGUIListbox* m_List = nullptr;
  int m_SelectedIndex = -1;
};

// The free reroll text and the list reroll button's caption.
class CRerollPane : public CGUIComposite, public TPreyUpdateHandler {
 public:
  void onFreeRerollTimeChanged() override;

  CGUITextRectangle* m_FreeReroll = nullptr;
  CGUITextButton* m_ListReroll = nullptr;

 protected:
  CRerollPane(uint8_t Slot, int PaneHeight, int TextY);
};

class CMonsterSelectionButtonPane : public CRerollPane {
 public:
  CMonsterSelectionButtonPane(uint8_t Slot, int PaneHeight, CMonsterSelectionPane* Selection);
  void handleEvent(int EventID) override;

  CGUITextButton* m_SelectCurrent = nullptr;
  CMonsterSelectionPane* m_Selection;
};

class CActivePreyButtonPane : public CRerollPane {
 public:
  CActivePreyButtonPane(uint8_t Slot, int PaneHeight);
  void handleEvent(int EventID) override;

  CGUITextButton* m_BonusReroll = nullptr;
};

class CInactivePreyButtonPane : public CRerollPane {
 public:
  CInactivePreyButtonPane(uint8_t Slot, int PaneHeight);
  void handleEvent(int EventID) override;
};

class CLockedPreyButtonPane : public CGUIComposite, public TPreyUpdateHandler {
 public:
  CLockedPreyButtonPane(uint8_t Slot, int PaneHeight);
  void onUnlockOptionChanged() override;
  void handleEvent(int EventID) override;

  CGUIButton* m_Permanent = nullptr;
  CGUIButton* m_Temporary = nullptr;
  CGUITextRectangle* m_TemporaryLabel = nullptr;
};

class CPreyWidget : public CGUIComposite {
 public:
  explicit CPreyWidget(uint8_t Slot);
  void rebuild();

  uint8_t m_Slot;
  std::shared_ptr<TPreyData> m_Data;
  CGUIComponent* m_Upper = nullptr;
  CGUIComponent* m_Lower = nullptr;
  std::vector<TPreyUpdateHandler*> m_Handlers;
  std::vector<boost::signals2::scoped_connection> m_Connections;
};

class CPreyDialog : public CGUIComposite {
 public:
  CPreyDialog();
  void handleEvent(int EventID) override;
  void draw(int Surface, int X, int Y) override;
  void updateValues();

  CPreyWidget* m_Widgets[3] = {};
  CGUIBorderedTextRectangle* m_PriceBox = nullptr;
  CGUIBorderedTextRectangle* m_BalanceBox = nullptr;
  CGUIBorderedTextRectangle* m_BonusRerollsBox = nullptr;
  CGUIButton* m_StoreButton = nullptr;
  std::vector<boost::signals2::scoped_connection> m_Connections;
};
