#include "protocol/Connection.h"

int ConnectionState = OFFLINE;

void SetConnectionState(int State) { ConnectionState = State; }
