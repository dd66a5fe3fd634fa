// Sounds the buzzer through the window frontend, for the sound test, which
// records SDL's audio to a file (SDL_AUDIODRIVER=disk):
//   window_scene sounds   one bell; two seconds later five bells; then the
//                         note tone(1) for two seconds, silence, tone(13)
//                         for two seconds, and silence again
// Each step is a second or more apart, so the sounds stand apart in time.
#include <iostream>
#include <string>

#include "frontend/live/host_clock.hpp"
#include "frontend/live/live_driver.hpp"
#include "frontend/window/window_frontend.hpp"
#include "platform/hardware_services.hpp"

using namespace zorka;

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]) != "sounds") {
    std::cerr << "usage: window_scene sounds\n";
    return 2;
  }
  try {
    machine::Machine machine;
    window::WindowOptions options;
    options.title = "zorka sounds";
    options.scale = 1;
    window::WindowFrontend frontend(options);
    live::LiveDriver driver(machine, frontend.device(), 0, live::host_start_time());
    platform::Library lib(machine, driver);
    platform::HardwareServices services(lib);
    lib.buzzer(1);
    lib.wait_seconds(2);
    for (int i = 0; i < 5; ++i) lib.buzzer(1);
    lib.wait_seconds(2);
    services.tone(1);
    lib.wait_seconds(2);
    services.tone(0);
    lib.wait_seconds(1);
    services.tone(13);
    lib.wait_seconds(2);
    services.tone(0);
    lib.wait_seconds(1);
  } catch (const machine::InputEnded& ended) {
    return ended.status;
  } catch (const std::exception& error) {
    std::cerr << "window_scene: " << error.what() << '\n';
    return 2;
  }
  return 0;
}
