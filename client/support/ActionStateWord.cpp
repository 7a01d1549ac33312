#include "support/ActionStateWord.h"

namespace {
int ActionState = ACTIONSTATE_NONE;
}  // namespace

CGUIComponent* ModalWindow = nullptr;

int GetActionState() { return ActionState; }

void SetActionState(int State) { ActionState = State; }
