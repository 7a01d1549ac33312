#include "sidepanel/ContentWindowsTrade.h"

#include "protocol/MessagePayloads.h"
#include "support/MyException.h"

CNPCTradeWindow::~CNPCTradeWindow() {
  delete[] Wares;
  delete[] Goods;
}

void CNPCTradeWindow::setWares(int Count, TNPCWare* NewWares) {
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(NewWares != nullptr, "Wares != NULL", "", 0, "", 0);
    delete[] Wares;
    Wares = NewWares;
    NumberOfWares = Count;
  }
  ORVEK_CATCH1(Count)
}

void CNPCTradeWindow::setPlayerGoods(uint64_t NewMoney, int Count, TNPCGood* NewGoods) {
  delete[] Goods;
  Goods = NewGoods;
  NumberOfGoods = Count;
  Money = NewMoney;
}

void CNPCTradeWindow::refreshWares() {}
