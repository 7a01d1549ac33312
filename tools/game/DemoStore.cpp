/*
 * Plays the server's side of the store: it decodes a store command, builds categories and offers
 * afresh from fixed data and checks a purchase or gift against the coin balance. A purchase names
 * just an offer id, which is looked up through the category tree, so the price comes from the data
 * here and not from the command. Balance and History last between commands; a completed purchase
 * or gift changes both, a refused one neither.
 */
#include "tools/game/DemoStore.h"

#include <algorithm>

#include "tools/game/ClientCommands.h"

namespace tools::game {

namespace {

constexpr uint32_t HISTORY_PAGE_SIZE = 16;

// The offer starts with a single product that repeats its own name, text and icon; Offers then
// overwrites what differs, such as a bundle's products.
TShopOffer MakeOffer(uint32_t Id, const std::string& Name, uint32_t Price, const std::string& Icon,
                     const std::string& Description) {
  TShopOffer Offer;
  Offer.Id = Id;
  Offer.Name = Name;
  Offer.Price = Price;
  Offer.Description = Description;
  Offer.Icons = {Icon};
  Offer.Products = {{Name, Description, {Icon}, ""}};
  return Offer;
}

}  // namespace

TDemoStore::TDemoStore(uint32_t Now) : Now(Now) {
  // Entry i lies i + 1 days before Now, so the list starts out newest first. Spent amounts are
  // negative numbers in an unsigned field: uint32_t(-50) is 4294967246, which is -50 again when
  // read as a signed 32-bit value.
  for (uint32_t i = 0; i < 20; ++i)
    History.push_back({Now - 86400 * (i + 1), uint8_t(i % 5 == 4 ? 2 : 0), i % 3 == 0 ? 250u : uint32_t(-50),
                       i % 3 == 0 ? "Orvek Coins bought" : "Outfit dye bought"});
}

std::vector<TShopCategory> TDemoStore::Tree() const {
  return {{"Premium Time", "Play with all the features of a premium account.", 1, {"premium.png"}, ""},
          {"Items", "Useful things for your adventures.", 0, {"items.png", "items-more.png"}, ""},
          {"Potions", "Drinks that keep you going.", 0, {"potion.png"}, "Items"},
          {"Extras", "Services for your character.", 0, {"extras.png"}, ""}};
}

// The names compared here must match those in Tree. An unknown category gives an empty list, which
// Answer still sends.
std::vector<TShopOffer> TDemoStore::Offers(const std::string& Category) const {
  std::vector<TShopOffer> Offers;
  if (Category == "Premium Time") {
    TShopOffer Premium = MakeOffer(9, "30 Days Premium Time", 250, "premium.png", "Thirty days of premium time.");
    Premium.Badge = 3;
    Offers.push_back(Premium);
  } else if (Category == "Items") {
    TShopOffer Cape = MakeOffer(1, "Golden Cape", 250, "cape.png", "A cape of golden threads.");
    Cape.Icons = {"cape.png", "cape-back.png", "cape-side.png"};
    Cape.Badge = 1;
    TShopOffer Dye = MakeOffer(2, "Dye Kit", 80, "dye.png", "Colours for every outfit.");
    Dye.Badge = 2;
    Dye.SaleEnd = Now + 3 * 86400 + 3600;
    Dye.OriginalPrice = 100;
    TShopOffer Saddle = MakeOffer(5, "Mount Saddle", 300, "saddle.png", "A saddle for your mount.");
    Saddle.Availability = 1;
    Saddle.Reason = "You need a mount first.";
    TShopOffer Bundle = MakeOffer(4, "Adventurer Bundle", 400, "bundle.png", "Everything a new adventurer needs.");
    Bundle.Products = {{"Golden Cape", "A cape of golden threads.", {"cape.png"}, ""},
                       {"Dye Kit", "Colours for every outfit.", {"dye.png"}, ""},
                       {"Lucky Charm", "Brings luck, some say.", {}, ""}};
    Offers = {Cape,
              Dye,
              MakeOffer(3, "Castle Banner", 5000, "banner.png", "A banner for your castle."),
              Saddle,
              Bundle,
              MakeOffer(REFUSED_OFFER, "Lucky Charm", 100, "charm.png", "Sold out, as the server says."),
              MakeOffer(11, "Secret Item", 1, "secret.png", "Not for sale yet.")};
    // This marks whichever offer stands last in the list above, so an offer added behind the
    // secret item would take the mark from it. Buy refuses an offer with a nonzero Availability.
    Offers.back().Availability = 2;
  } else if (Category == "Potions") {
    Offers = {MakeOffer(6, "Potion Pack", 30, "potion.png", "Ten potions.")};
  } else if (Category == "Extras") {
    Offers = {MakeOffer(NAME_CHANGE_OFFER, "Character Name Change", 250, "name.png",
                        "Choose a new name for your character.")};
  }
  return Offers;
}

// Searches just the categories that Tree lists, so an offer outside them can be neither found nor
// bought. It returns a copy because the lists are temporary.
std::optional<TShopOffer> TDemoStore::FindOffer(uint32_t Id) const {
  for (const TShopCategory& Category : Tree()) {
    for (const TShopOffer& Offer : Offers(Category.Name))
      if (Offer.Id == Id) return Offer;
  }
  return std::nullopt;
}

// The page count is rounded up: 20 entries give (20 + 15) / 16 = 2 pages. A request for page 5
// then gets the last one, page 1, with entries 16 to 19. An empty history still counts as one
// page, which keeps Count - 1 from wrapping.
TBytes TDemoStore::HistoryPage(uint32_t Page) const {
  const uint32_t Count = std::max<uint32_t>(1, uint32_t((History.size() + HISTORY_PAGE_SIZE - 1) / HISTORY_PAGE_SIZE));
  if (Page >= Count) Page = Count - 1;
  const size_t First = size_t(Page) * HISTORY_PAGE_SIZE;
  const size_t Last = std::min(History.size(), First + HISTORY_PAGE_SIZE);
  return TransactionHistory(Page, Count, {History.begin() + long(First), History.begin() + long(Last)});
}

std::vector<TBytes> TDemoStore::Buy(const TShopOffer& Offer, const std::string& NewName) {
  if (Offer.Id == REFUSED_OFFER) return {ShopError(0, "Sorry, this product is sold out.")};
  if (Offer.Availability != 0) return {ShopError(0, "This product is not available for this character.")};
  // This check has to come before the subtraction, as the total is unsigned and would wrap below
  // zero.
  if (Offer.Price > Balance.Total) return {ShopError(0, "You do not have enough Orvek Coins.")};
  Balance.Total -= Offer.Price;
  // Coins that cannot be given away are spent first: from 1000 in total and 500 transferable, a
  // price of 400 leaves 600 and 500, and a further 250 leaves 350 and 350.
  Balance.Transferable = std::min(Balance.Transferable, Balance.Total);
  History.insert(History.begin(), {Now, 0, uint32_t(-int64_t(Offer.Price)), Offer.Name + " bought"});
  const std::string Message =
      NewName.empty() ? "You have bought " + Offer.Name + "." : "Your character is now called " + NewName + ".";
  return {ShopSuccess(0, Message, Balance)};
}

std::vector<TBytes> TDemoStore::Answer(const TCommand& Command) {
  const auto Store = DecodeStoreCommand(Command.Payload);
  if (!Store) return {};
  switch (Store->Type) {
    case CMD_OPEN_SHOP: return {PremiumShop(Balance, Tree())};
    case CMD_SHOP_OFFERS: return {PremiumShopOffers(Store->Text, Offers(Store->Text))};
    case CMD_BUY_SHOP_OFFER: {
      const std::optional<TShopOffer> Offer = FindOffer(Store->Number);
      if (!Offer) return {ShopError(0, "This product does not exist.")};
      // A name change takes two rounds: a request with Byte 0 is answered with a question and
      // costs nothing; the next one brings the name in Text and pays.
      if (Offer->Id == NAME_CHANGE_OFFER && Store->Byte == 0) return {RequestPurchaseData(Offer->Id, 1)};
      if (Offer->Id == NAME_CHANGE_OFFER && Store->Text.empty()) return {ShopError(0, "Please enter a valid name.")};
      return Buy(*Offer, Offer->Id == NAME_CHANGE_OFFER ? Store->Text : std::string());
    }
    case CMD_OPEN_HISTORY: return {HistoryPage(0)};
    case CMD_HISTORY_PAGE: return {HistoryPage(Store->Number)};
    case CMD_TRANSFER_COINS: {
      // Checking the transferable part is enough: Buy keeps it no higher than the total, and a
      // gift lowers both by the same number.
      if (Store->Number > Balance.Transferable) return {ShopError(3, "You cannot gift that many coins.")};
      Balance.Total -= Store->Number;
      Balance.Transferable -= Store->Number;
      History.insert(History.begin(), {Now, 1, Store->Number, "Gift to " + Store->Text});
      return {ShopSuccess(
          1, "You have gifted " + std::to_string(Store->Number) + " Orvek Coins to " + Store->Text + ".", Balance)};
    }
    default: return {};
  }
}

}  // namespace tools::game
