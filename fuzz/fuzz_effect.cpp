// Parses the input as an effect file: whatever the text, the parser answers; a refused file says why.
#include <cstdlib>
#include <string>

#include "platform/gfx/EffectParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::gfx::EffectSource effect;
  std::string messages;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!platform::gfx::EffectParser::Parse(text, "fuzz.effect", effect, messages) && messages.empty()) std::abort();
  return 0;
}
