// PelmarisProxy: fetches its configuration, starts the game client, shows its
// logo and tray icon, relays the client's connections over the upstream links
// and ends when no configured client runs any more.
#include "ProxyMain.h"
#include "ProxyProgram.h"

int main() {
  ProxySettings settings = settingsFromEnvironment();
  ProxyProgram program(settings);
  ProxyConfig config;
  return runProxy(program, settings, config);
}
