// The least of the NPC trade window's body: it keeps the wares that the NPC
// offers and the player's goods with the money, both as the GUI messages
// carried them; it owns both arrays. The lists, the deal pane and the
// sorting come with the window itself.
#pragma once

#include <cstdint>

#include "gui/GUI.h"

struct TNPCWare;
struct TNPCGood;

class CNPCTradeWindow : public CGUIComposite {
 public:
  CNPCTradeWindow() = default;
  ~CNPCTradeWindow() override;

  // Takes the wares (new[]); Wares must not be null. The former wares go.
  void setWares(int NumberOfWares, TNPCWare* Wares);
  // Takes the goods (new[], may be null). The former goods go.
  void setPlayerGoods(uint64_t Money, int NumberOfGoods, TNPCGood* Goods);
  // Rebuilds the wares list from the wares.
  void refreshWares();

  int getNumberOfWares() const { return NumberOfWares; }
  const TNPCWare* getWares() const { return Wares; }
  uint64_t getMoney() const { return Money; }
  int getNumberOfGoods() const { return NumberOfGoods; }
  const TNPCGood* getGoods() const { return Goods; }

 private:
  int NumberOfWares = 0;
  TNPCWare* Wares = nullptr;
  uint64_t Money = 0;
  int NumberOfGoods = 0;
  TNPCGood* Goods = nullptr;
};
