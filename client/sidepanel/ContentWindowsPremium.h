// The store strip at the bottom of both inventory areas ("Open the Store",
// the store inbox, the question "Open Store?" during a fight, the reminder's
// highlight) and the "Premium Features" window of the closable column, which
// lists the advantages of a premium account and which a free account can
// neither move nor close.
#pragma once

#include <cstdint>
#include <vector>

#include "sidepanel/DialogWindow.h"

struct TPremiumTrigger;

// The skins of the Premium Features window's minimise button.
constexpr int PREMIUM_MINIMIZE_SKIN_UP = 178;
constexpr int PREMIUM_MINIMIZE_SKIN_DOWN = 179;
constexpr int PREMIUM_HIGHLIGHT_SKIN_UP = 180;
constexpr int PREMIUM_HIGHLIGHT_SKIN_DOWN = 181;
// How long the question "Open Store?" stays.
constexpr int64_t STORE_QUESTION_MS = 30000;
// What "{0}" of a feature text becomes for a premium account without end.
constexpr const char* UNLIMITED_PREMIUM_DAYS = "unlimited";

class CStoreButtonWindow : public CGUIComposite {
 public:
  explicit CStoreButtonWindow(CGUIComponent* Owner);
  // Ends the question after 30 s and the highlight at its time.
  void draw(int Surface, int X, int Y) override;
  bool handleHelpRequest(int X, int Y) override;
  // 46 store button, 47 "Yes", 48 "No", 1000 the inbox.
  void handleEvent(int Event) override;

  // The store and inbox buttons in place of what was shown.
  void showButtons();
  // The question "Open Store?" with "Yes" and "No".
  void askOpenStore();
  // Highlights the store button until now + Milliseconds (not while asking).
  void startHighlight(int64_t Milliseconds);
  void stopHighlight();

  int64_t ConfirmStart = 0;
  bool Confirming = false;
  bool Highlighted = false;
  int64_t HighlightUntil = 0;
  CGUIButton* StoreButton = nullptr;

 private:
  void openStore();
};

class CPremiumWindowBody : public CGUIContentBody {
 public:
  CPremiumWindowBody();
  // Kept at max(50, ContentHeight).
  void setSize(int NewWidth, int NewHeight) override;
  int getMinimumHeight() override;
  int getMaximumHeight() override;
  // One block a feature: icon, lines, and a line between two features.
  void setFeatures(const std::vector<const TPremiumTrigger*>& List);

  int ContentHeight = 0;
};

// Identifier 12; built minimised.
class CPremiumWindow : public CContentWindow {
 public:
  CPremiumWindow();
  bool isRemovable() override;
  void draw(int Surface, int X, int Y) override;
  bool handleLeftButtonDown(int X, int Y, int Modifiers) override;
  void handleEvent(int Event) override;
  void setFeatures(const std::vector<const TPremiumTrigger*>& List);
  // Marks the minimised window with the highlight skins.
  void highlight();

  bool Highlighted = false;
};
