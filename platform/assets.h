#pragma once

#include <string>

namespace budaya {

// An image asset. Its natural size is what an ImageView takes when it is sized to its picture.
struct Picture {
  std::string path;  // relative to the assets folder, e.g. "pictures/menu/title.svg"
  float width = 0;
  float height = 0;
};

// A sound asset with a known length, so that routines can wait for it to finish.
struct SoundClip {
  enum class Source { File, Voice, Silence };
  std::string name;  // the name a scene file gives it; traces print it
  Source source = Source::Silence;
  std::string path;   // the WAV file to play (empty for a silence)
  std::string say;    // the spoken text of a generated voice
  double length = 0;  // seconds
};

}  // namespace budaya
