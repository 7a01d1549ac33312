// The Direct3D 9 engine, as far as the engine choice needs it.
#pragma once

// Whether the Direct3D 9 library can be loaded. The engine is not part of the
// program yet: until it is, the library is never there.
bool LoadDirect3D();
