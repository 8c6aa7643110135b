// budaya-voices OUTDIR SCENESDIR...: speaks every `say` clip of the scene lists into OUTDIR with
// espeak-ng, once per text (the file name holds a hash of it), and removes the voices that no
// clip needs any more. A clip with a recorded voice needs no generated one.
#include <filesystem>
#include <iostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "scene/voice_file.h"
#include "tools/common/run_program.h"
#include "tools/voices/spoken_clips.h"

namespace fs = std::filesystem;
using namespace budaya;

namespace {

constexpr const char* kUsage = "usage: budaya-voices [--espeak PROGRAM] OUTDIR SCENESDIR...";

bool isFile(const fs::path& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec);
}

// Speaks one clip into `target` by way of a temporary file, so that an interrupted build never
// leaves half a voice under its final name. False, with a message, when espeak-ng fails.
bool speak(const std::string& espeak, const SpokenClip& clip, const fs::path& target) {
  // Appended piece by piece: GCC 12 at -O3 takes `"." + name` for an overlapping copy (-Wrestrict).
  std::string partialName = ".";
  partialName += target.filename().string();
  partialName += ".partial";
  const fs::path partial = target.parent_path() / partialName;
  std::vector<std::string> argv = {espeak};
  for (auto& a : espeakArguments(clip.text, partial.string())) argv.push_back(std::move(a));
  const ProgramEnd end = runProgram(argv);
  std::error_code ec;
  const bool written = end.succeeded() && fs::file_size(partial, ec) > 44 && !ec;
  if (written) fs::rename(partial, target, ec);
  if (written && !ec) return true;
  fs::remove(partial, ec);
  std::cerr << "budaya-voices: cannot speak clip \"" << clip.name << "\" of " << clip.scene.string()
            << ": ";
  if (!end.started)
    std::cerr << "cannot run " << espeak << " (" << end.error
              << "); install espeak-ng (tools/setup.sh does)\n";
  else if (end.exitCode != 0)
    std::cerr << espeak << " failed with exit status " << end.exitCode << "\n";
  else
    std::cerr << espeak << " wrote no sound to " << target.string() << "\n";
  return false;
}

// Removes generated voices that no clip needs, and temporary files an interrupted run left.
void removeUnneeded(const fs::path& outDir, const std::set<std::string>& needed) {
  static const std::regex generated("[A-Za-z0-9_-]+-[0-9a-f]{16}\\.wav");
  static const std::regex partial("\\..*\\.partial");
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(outDir, ec)) {
    const std::string name = entry.path().filename().string();
    const bool stale = (std::regex_match(name, generated) && !needed.count(name)) ||
                       std::regex_match(name, partial);
    if (stale && entry.is_regular_file(ec)) fs::remove(entry.path(), ec);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string espeak = "espeak-ng";
  if (args.size() >= 2 && args[0] == "--espeak") {
    espeak = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() < 2 || args[0].starts_with("-")) {
    std::cerr << kUsage << "\n";
    return 2;
  }
  const fs::path outDir = args[0];
  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (ec) {
    std::cerr << "budaya-voices: cannot make " << outDir.string() << ": " << ec.message() << "\n";
    return 1;
  }

  std::set<std::string> needed;
  int made = 0;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::vector<std::string> skipped;
    for (const SpokenClip& clip : spokenClips(args[i], skipped)) {
      if (isFile(clip.recorded)) continue;
      const std::string file = voiceFileName(clip.name, clip.text);
      if (!needed.insert(file).second || isFile(outDir / file)) continue;
      if (!speak(espeak, clip, outDir / file)) return 1;
      ++made;
    }
    for (const auto& s : skipped) std::cerr << "budaya-voices: skipped " << s << "\n";
  }
  removeUnneeded(outDir, needed);
  std::cout << "budaya-voices: " << needed.size() << " voices in " << outDir.string() << ", "
            << made << " new\n";
  return 0;
}
