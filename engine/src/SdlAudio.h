// The SDL_mixer backend of eng::Audio (engine-internal).
#pragma once

#include <memory>

#include "engine/Audio.h"

namespace eng {

// Opens the sound device (or SDL's dummy driver, or nothing) when created.
std::unique_ptr<AudioBackend> createSdlAudioBackend();

}  // namespace eng
