#include "scene/asset_library.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "scene/asset_folders.h"
#include "scene/picture_check.h"
#include "scene/voice_file.h"

namespace fs = std::filesystem;

namespace budaya {

namespace {

std::uint32_t le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) {
  return std::uint16_t(p[0] | (p[1] << 8));
}

// The first bytes of a file, as many as it has up to `bytes`.
std::string readHead(const fs::path& file, std::size_t bytes) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  if (!ec) bytes = static_cast<std::size_t>(std::min<std::uintmax_t>(bytes, size));
  std::ifstream in(file, std::ios::binary);
  std::string s(bytes, '\0');
  in.read(s.data(), static_cast<std::streamsize>(bytes));
  s.resize(static_cast<std::size_t>(in.gcount()));
  return s;
}

}  // namespace

fs::file_type fileType(const fs::path& file, std::string& error) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (ec && status.type() != fs::file_type::not_found) error = ec.message();
  return status.type();
}

std::optional<std::pair<float, float>> pictureSize(const fs::path& file, std::string& problem) {
  return statedPictureSize(readHead(file, 8192), problem);
}

std::optional<double> wavLength(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), 12)) return std::nullopt;
  if (std::string(reinterpret_cast<char*>(riff), 4) != "RIFF" ||
      std::string(reinterpret_cast<char*>(riff + 8), 4) != "WAVE")
    return std::nullopt;
  std::uint32_t rate = 0, blockAlign = 0;
  unsigned char chunk[8];
  while (in.read(reinterpret_cast<char*>(chunk), 8)) {
    const std::string id(reinterpret_cast<char*>(chunk), 4);
    const std::uint32_t size = le32(chunk + 4);
    if (id == "fmt ") {
      unsigned char fmt[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return std::nullopt;
      // Samples as they are: integers (1), floats (3) or either in an extensible header.
      const std::uint16_t format = le16(fmt);
      if (format != 1 && format != 3 && format != 0xFFFE) return std::nullopt;
      rate = le32(fmt + 4);
      blockAlign = le16(fmt + 12);
      in.seekg(size - 16 + (size & 1), std::ios::cur);
    } else if (id == "data") {
      if (rate == 0 || blockAlign == 0) return std::nullopt;
      // A stream written before its length was known says 0xFFFFFFFF: use the file's size.
      std::uint64_t bytes = size;
      if (size == 0xFFFFFFFFu || size == 0) {
        const auto here = in.tellg();
        in.seekg(0, std::ios::end);
        bytes = static_cast<std::uint64_t>(in.tellg() - here);
      }
      return double(bytes / blockAlign) / rate;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  return std::nullopt;
}

double estimatedSpeechLength(const std::string& text) {
  return 0.5 + 0.08 * static_cast<double>(text.size());
}

namespace {
// The folder as the file system resolves it, or as named when it cannot: its files then cannot be
// read, and each says so.
fs::path resolved(const fs::path& folder) {
  std::error_code ec;
  fs::path full = fs::weakly_canonical(folder, ec);
  return ec ? folder.lexically_normal() : full;
}
}  // namespace

const std::vector<std::string>& synthesisedSounds() {
  static const std::vector<std::string> names = {"benar", "bintang",       "klik", "muncul",
                                                 "musik", "musik_bermain", "salah"};
  return names;
}

AssetLibrary::AssetLibrary(fs::path assets, fs::path voices, fs::path sounds)
    : root_(resolved(assets)), voices_(std::move(voices)), sounds_(std::move(sounds)) {}

std::optional<std::string> AssetLibrary::checkPath(const std::string& path) const {
  if (path.empty()) return "expected a path under the assets folder, found an empty text";
  if (path.find('\0') != std::string::npos)
    return "a path may not hold a NUL character, found one in \"" +
           path.substr(0, path.find('\0')) + "...\"";
  if (path.front() == '/' || path.find('\\') != std::string::npos ||
      path.find(':') != std::string::npos)
    return "\"" + path + "\" is not a relative path under the assets folder";
  for (const auto& part : fs::path(path))
    if (part == "..") return "\"" + path + "\" leaves the assets folder";
  // A link inside the folder may still point out of it.
  std::error_code ec;
  const fs::path full = fs::weakly_canonical(root_ / path, ec);
  if (ec) return "\"" + path + "\" cannot be used: " + ec.message();
  const auto rel = full.lexically_relative(root_);
  if (rel.empty() || *rel.begin() == "..") return "\"" + path + "\" leaves the assets folder";
  return std::nullopt;
}

const Picture* AssetLibrary::picture(const std::string& path, std::string& error) {
  if (auto it = pictures_.find(path); it != pictures_.end()) return it->second.get();
  if (auto missing = fileFault("picture", path)) {
    error = *missing;
    return nullptr;
  }
  // Judged whole, as the renderer will read it: a broken picture is refused here, not found
  // out when it is first shown (a PNG cut short can hang its decoder).
  std::string problem;
  const std::string bytes = readHead(root_ / path, kMaxPictureBytes + 1);
  const auto size = checkPicture(bytes, path, problem);
  if (!size) {
    error = "picture \"" + path + "\" " + problem;
    return nullptr;
  }
  auto pic = std::make_unique<Picture>(Picture{path, size->first, size->second});
  return pictures_.emplace(path, std::move(pic)).first->second.get();
}

std::optional<std::string> AssetLibrary::fileFault(const std::string& what,
                                                   const std::string& path) const {
  if (auto bad = checkPath(path)) return bad;
  std::string error;
  const fs::file_type type = fileType(root_ / path, error);
  if (!error.empty()) return what + " \"" + path + "\" cannot be read: " + error;
  if (type != fs::file_type::regular)
    return what + " \"" + path + "\" does not exist under " + root_.string();
  return std::nullopt;
}

const SoundClip* AssetLibrary::keep(const std::string& scene, SoundClip clip, std::string& error) {
  if (auto it = clips_.find(clip.name); it != clips_.end()) {
    const SoundClip& old = *it->second.clip;
    if (old.source == clip.source && old.path == clip.path && old.say == clip.say &&
        old.length == clip.length)
      return &old;
    error = "clip \"" + clip.name + "\" is defined differently in " + it->second.scene;
    return nullptr;
  }
  const std::string name = clip.name;
  auto kept = std::make_unique<SoundClip>(std::move(clip));
  return clips_.emplace(name, DefinedClip{std::move(kept), scene}).first->second.clip.get();
}

const SoundClip* AssetLibrary::voice(const std::string& scene, const std::string& name,
                                     const std::string& say, std::string& error) {
  if (!isFileSafeName(name)) {
    error = "a spoken clip's name becomes its file name: expected letters, digits, '_' or '-'";
    return nullptr;
  }
  if (say.empty()) {
    error = "expected the text to speak, found an empty text";
    return nullptr;
  }
  // A recorded voice of the same name wins over the generated one.
  std::string problem;
  fs::path file = recordedVoiceFile(root_, name);
  if (fileType(file, problem) != fs::file_type::regular && problem.empty())
    file = voices_ / voiceFileName(name, say);
  const bool made = problem.empty() && fileType(file, problem) == fs::file_type::regular;
  if (!problem.empty()) {
    error = "the voice file \"" + file.string() + "\" cannot be read: " + problem;
    return nullptr;
  }
  double length = estimatedSpeechLength(say);
  if (fixedVoiceLength_)
    length = *fixedVoiceLength_;
  else if (const auto read = made ? wavLength(file) : std::nullopt)
    length = *read;
  return keep(scene, {name, SoundClip::Source::Voice, file.string(), say, length}, error);
}

const SoundClip* AssetLibrary::file(const std::string& scene, const std::string& name,
                                    const std::string& path, std::string& error) {
  if (auto missing = fileFault("clip file", path)) {
    error = *missing;
    return nullptr;
  }
  const fs::path full = root_ / path;
  const auto length = wavLength(full);
  if (!length) {
    error = "clip file \"" + path + "\" is not a PCM WAV file";
    return nullptr;
  }
  return keep(scene, {name, SoundClip::Source::File, full.string(), {}, *length}, error);
}

const SoundClip* AssetLibrary::sound(const std::string& scene, const std::string& name,
                                     const std::string& sound, std::string& error) {
  const auto& known = synthesisedSounds();
  if (std::find(known.begin(), known.end(), sound) == known.end()) {
    std::string list;
    for (const auto& k : known) list += (list.empty() ? "" : ", ") + k;
    error = "clip \"" + name + "\": no synthesised sound \"" + sound +
            "\" (the build makes: " + list + ")";
    return nullptr;
  }
  if (sounds_.empty()) {
    error = "clip \"" + name + "\": this run has no folder of synthesised sounds";
    return nullptr;
  }
  const fs::path full = sounds_ / (sound + ".wav");
  std::string problem;
  const fs::file_type type = fileType(full, problem);
  const auto length = type == fs::file_type::regular ? wavLength(full) : std::nullopt;
  if (!length) {
    error = "clip \"" + name + "\": the synthesised sound \"" + full.string() + "\" " +
            (!problem.empty() ? "cannot be read: " + problem
             : type == fs::file_type::regular
                 ? std::string("is not a PCM WAV file")
                 : std::string("is missing; build the budaya_assets target"));
    return nullptr;
  }
  return keep(scene, {name, SoundClip::Source::File, full.string(), {}, *length}, error);
}

const SoundClip* AssetLibrary::silence(const std::string& scene, const std::string& name,
                                       double seconds, std::string& error) {
  if (!(seconds >= 0)) {
    error = "expected a silence of zero or more seconds";
    return nullptr;
  }
  return keep(scene, {name, SoundClip::Source::Silence, {}, {}, seconds}, error);
}

}  // namespace budaya
