#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace budaya::fuzz {

// A few files, or links, in one input: each starts on a line of its own with "@@@ PATH", and for
// a link "@@@ PATH -> TARGET"; the bytes up to the next such line are the file's. A fuzzer mutates
// the bytes of every file and the paths alike.
struct BundledFile {
  std::string path;    // relative, made of plain names: no "..", no root, no odd bytes
  std::string bytes;   // of a file
  std::string target;  // of a link, relative to the link's folder; empty for a file
};

constexpr std::string_view kFileMark = "@@@ ";
constexpr std::size_t kMostFiles = 32;

// A path a bundle may write to: plain names (letters, digits, ".", "_", "-", space) of at most
// five folders, none "." or "..". Link targets obey it too, so a link never leads out of the
// folder, nor to a device that never ends.
bool plainPath(std::string_view path);

// The files of a bundle, leaving out any whose path or link target could reach outside the
// folder it is written to. Bytes before the first mark are dropped.
std::vector<BundledFile> unpackBundle(std::string_view input);

// Writes the files under `root` (which must exist), links included; a file that cannot be
// written (its path runs through another file) is left out.
void writeBundle(const std::filesystem::path& root, const std::vector<BundledFile>& files);

// A folder of its own under /dev/shm (or the temp folder), emptied for every input and removed
// when the fuzzer ends.
class ScratchFolder {
 public:
  explicit ScratchFolder(std::string_view purpose);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Empties the folder and returns it.
  const std::filesystem::path& fresh();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace budaya::fuzz
