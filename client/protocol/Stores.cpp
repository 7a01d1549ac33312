/*
 * Keeps the prey slots current and announces their changes. TPreyStorage checks the slot id and
 * passes the call to one of its TPreyData objects. A state call there first resets the slot, then
 * fills in what the new state needs and switches State last, so a StateChanged subscriber reads
 * finished data, while subscribers of the other signals may still see the old state. A call that
 * lacks its bonus or list leaves the slot inactive. The state calls also strike the slot from
 * AwaitingSlots, which isComplete tests.
 */
#include "protocol/Stores.h"

#include "support/tsysteminformation.h"

bool SameMonsterList(const std::vector<TPreyMonster>& A, const std::vector<TPreyMonster>& B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (A[i].Name != B[i].Name) return false;
  return true;
}

// ---------------------------------------------------------------------------
// TPreyData

TPreyData::TPreyData(uint8_t SlotId) : SlotId(SlotId) {}

// Assigns before it fires, so a subscriber that calls getState gets the new value. The other
// setters keep this order too.
void TPreyData::setState(int32_t NewState) {
  if (State == NewState) return;
  State = NewState;
  StateChanged();
}

void TPreyData::setUnlockOption(int32_t Option) {
  if (UnlockOption == Option) return;
  UnlockOption = Option;
  UnlockOptionChanged();
}

void TPreyData::setBonus(int32_t Type, uint16_t Value, uint8_t Grade) {
  // With (1, 10, 3) stored, (1, 10, 7) returns here and the grade stays 3. The state changes do
  // store a new grade, because their reset clears the bonus first.
  if (Type == BonusType && Value == BonusValue) return;
  BonusType = Type;
  BonusValue = Value;
  BonusGrade = Grade;
  BonusChanged();
}

void TPreyData::clearBonus() {
  if (BonusType == PREY_BONUS_NONE && BonusValue == 0) return;
  BonusType = PREY_BONUS_NONE;
  BonusValue = 0;
  BonusGrade = 0;
  BonusChanged();
}

void TPreyData::setMonster(const TPreyMonster& NewMonster) {
  if (NewMonster.Name == Monster.Name) return;
  Monster = NewMonster;
  MonsterChanged();
}

// The empty monster has an empty name, so clearing a slot that is already clear stops at the name
// check and fires nothing.
void TPreyData::clearMonster() { setMonster(TPreyMonster()); }

void TPreyData::setMonsterList(const std::vector<TPreyMonster>& List) {
  if (SameMonsterList(List, MonsterList)) return;
  MonsterList = List;
  MonsterListChanged();
}

void TPreyData::setTimeLeft(int64_t Time) {
  if (Time == TimeLeft) return;
  TimeLeft = Time;
  TimeLeftChanged();
}

void TPreyData::setFreeRerollTime(int32_t Time) {
  if (Time == FreeRerollTime) return;
  FreeRerollTime = Time;
  FreeRerollChanged();
}

// Works through the setters, so only fields that differ from their empty value fire. Setting an
// active slot active again with the same bonus therefore fires BonusChanged twice, for the clear
// and for the set.
void TPreyData::reset() {
  setUnlockOption(PREY_UNLOCK_NONE);
  clearBonus();
  clearMonster();
  setMonsterList({});
  setTimeLeft(0);
}

void TPreyData::setLocked(int32_t Option) {
  reset();
  // Nothing more to undo here: reset has already put UnlockOption to PREY_UNLOCK_NONE.
  if (Option == PREY_UNLOCK_NONE) {
    setState(PREY_STATE_INACTIVE);
    return;
  }
  setUnlockOption(Option);
  setState(PREY_STATE_LOCKED);
}

void TPreyData::setInactive() {
  reset();
  setState(PREY_STATE_INACTIVE);
}

void TPreyData::setActive(int32_t Type, uint16_t Value, uint8_t Grade, const TPreyMonster& NewMonster) {
  reset();
  if (Type == PREY_BONUS_NONE) {
    setState(PREY_STATE_INACTIVE);
    return;
  }
  setBonus(Type, Value, Grade);
  setMonster(NewMonster);
  setState(PREY_STATE_ACTIVE);
}

// List must not be a reference to this slot's own list, since reset empties that before List is
// read.
void TPreyData::setSelection(const std::vector<TPreyMonster>& List) {
  reset();
  if (List.empty()) {
    setState(PREY_STATE_INACTIVE);
    return;
  }
  setMonsterList(List);
  setState(PREY_STATE_SELECTION);
}

void TPreyData::setSelectionWithBonusChange(int32_t Type, uint16_t Value, uint8_t Grade,
                                            const std::vector<TPreyMonster>& List) {
  reset();
  // The state needs both parts, so a missing one drops the other too: bonus type 4 with a
  // one-entry list ends inactive with an empty list.
  if (List.empty() || Type == PREY_BONUS_NONE) {
    setState(PREY_STATE_INACTIVE);
    return;
  }
  setBonus(Type, Value, Grade);
  setMonsterList(List);
  setState(PREY_STATE_SELECTION_CHANGE_MONSTER);
}

// ---------------------------------------------------------------------------
// TPreyStorage

TPreyStorage::TPreyStorage() {
  // A slot's index equals its id, which the setters below rely on when they index Slots.
  for (int i = 0; i < PREY_SLOTS; ++i) {
    Slots.push_back(std::make_shared<TPreyData>(static_cast<uint8_t>(i)));
    AwaitingSlots.insert(static_cast<uint8_t>(i));
  }
}

void TPreyStorage::setFreeRerollTime(uint8_t Slot, int32_t Time) {
  if (Slot < PREY_SLOTS) Slots[Slot]->setFreeRerollTime(Time);
}

// Call it after the state call for the same slot: the reset in there puts the time back to 0. It
// does not mark the slot as received.
void TPreyStorage::setTimeLeft(uint8_t Slot, int64_t Time) {
  if (Slot < PREY_SLOTS) Slots[Slot]->setTimeLeft(Time);
}

void TPreyStorage::setLocked(uint8_t Slot, int32_t UnlockOption) {
  if (Slot >= PREY_SLOTS) return;
  Slots[Slot]->setLocked(UnlockOption);
  markSlotReceived(Slot);
}

void TPreyStorage::setInactive(uint8_t Slot) {
  if (Slot >= PREY_SLOTS) return;
  Slots[Slot]->setInactive();
  markSlotReceived(Slot);
}

void TPreyStorage::setActive(uint8_t Slot, int32_t BonusType, uint16_t BonusValue, uint8_t BonusGrade,
                             const TPreyMonster& Monster) {
  if (Slot >= PREY_SLOTS) return;
  Slots[Slot]->setActive(BonusType, BonusValue, BonusGrade, Monster);
  markSlotReceived(Slot);
}

void TPreyStorage::setSelection(uint8_t Slot, const std::vector<TPreyMonster>& List) {
  if (Slot >= PREY_SLOTS) return;
  Slots[Slot]->setSelection(List);
  markSlotReceived(Slot);
}

void TPreyStorage::setSelectionWithBonusChange(uint8_t Slot, int32_t BonusType, uint8_t BonusGrade, uint16_t BonusValue,
                                               const std::vector<TPreyMonster>& List) {
  if (Slot >= PREY_SLOTS) return;
  Slots[Slot]->setSelectionWithBonusChange(BonusType, BonusValue, BonusGrade, List);
  markSlotReceived(Slot);
}

// Erasing an id that is already gone does nothing. Only the constructor fills the set, so a
// complete storage stays complete.
void TPreyStorage::markSlotReceived(uint8_t Slot) { AwaitingSlots.erase(Slot); }

bool TPreyStorage::isComplete() const { return AwaitingSlots.empty(); }

// Copies the vector, not the slots: the pointers lead to the live objects and keep them alive.
std::vector<std::shared_ptr<TPreyData>> TPreyStorage::getSlots() const { return Slots; }

void TPreyStorage::setListRerollPrice(int32_t Price) {
  if (Price == ListRerollPrice) return;
  ListRerollPrice = Price;
  ListRerollPriceChanged();
}

int32_t TPreyStorage::getListRerollPrice() const { return ListRerollPrice; }

void TPreyStorage::setBonusRerolls(int32_t Count) {
  if (Count == BonusRerolls) return;
  BonusRerolls = Count;
  BonusRerollsChanged();
}

int32_t TPreyStorage::getBonusRerolls() const { return BonusRerolls; }

// ---------------------------------------------------------------------------

std::string StoreImageBase;

int64_t LastReportTime = 0;

TSurveyInvitationData* InitSurveyInvitation(uint32_t Id, const std::string& Text, const std::string& Link,
                                            uint32_t EndDate) {
  auto* Invitation = new TSurveyInvitationData;
  Invitation->SurveyId = Id;
  Invitation->Text = Text;
  Invitation->Link = Link;
  // 0xFFFFFFFF becomes 4294967295, not -1.
  Invitation->EndDate = static_cast<int64_t>(EndDate);
  return Invitation;
}

std::string GetLoginGLRenderer() { return GetSystemInformation().m_GLRenderer; }

std::string GetLoginGLVersion() { return GetSystemInformation().m_GLVersion; }
