// A stand-in for the game client, started by the relay under test. It
// connects to the test's control port (FAKE_CLIENT_CONTROL), says hello and
// runs until the test closes that connection. Without the variable it ends
// at once.
// clang-format off: Asio's coroutine header needs std::exchange, so <utility> comes first.
#include <utility>
// clang-format on

#include <boost/asio.hpp>

#include <cstdlib>
#include <string>

int main() {
  const char* control = std::getenv("FAKE_CLIENT_CONTROL");
  if (control == nullptr) return 0;
  try {
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket socket(io);
    socket.connect({boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(std::atoi(control))});
    boost::asio::write(socket, boost::asio::buffer(std::string("hello\n")));
    char byte;
    boost::system::error_code error;
    while (!error) socket.read_some(boost::asio::buffer(&byte, 1), error);
  } catch (const std::exception&) {
    return 2;
  }
  return 0;
}
