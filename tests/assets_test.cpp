// The sounds the build makes: the voices espeak-ng speaks from the scene files' texts, the music
// loop and the effects, and how scene files find them.
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "scene/asset_library.h"
#include "scene/scene_error.h"
#include "scene/scene_library.h"
#include "scene/voice_file.h"
#include "tests/fixtures/controller/fixture_controllers.h"
#include "tests/support/programs.h"
#include "tools/common/run_program.h"
#include "tools/common/wav_file.h"

namespace budaya {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testkit::readFile;
using testkit::TempDir;
using testkit::writeFile;

// A sound of `seconds` of a quiet 440 Hz tone, for a recorded voice or a generated twin.
void writeTone(const fs::path& file, double seconds) {
  PcmSound s{8000, 1, {}};
  for (int i = 0; i < int(seconds * s.rate); ++i)
    s.samples.push_back(std::int16_t(3000 * std::sin(2 * std::numbers::pi * 440 * i / s.rate)));
  fs::create_directories(file.parent_path());
  ASSERT_TRUE(writeWav(file, s));
}

// Loudness measures of 16-bit samples, as fractions of full scale.
double rms(const std::vector<std::int16_t>& s) {
  double sum = 0;
  for (auto v : s) sum += double(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / double(s.size())) / 32768;
}
double peak(const std::vector<std::int16_t>& s) {
  int most = 0;
  for (auto v : s) most = std::max(most, std::abs(int(v)));
  return most / 32768.0;
}
// The pitch that dominates a stretch of sound, from how often it crosses zero.
double dominantHz(const PcmSound& sound, double from, double to) {
  const auto first = std::size_t(from * sound.rate), last = std::size_t(to * sound.rate);
  int crossings = 0;
  for (std::size_t i = first + 1; i < last; ++i)
    crossings += (sound.samples[i - 1] < 0) != (sound.samples[i] < 0);
  return crossings / (2 * (to - from));
}

// The spoken clips of a scene list, read here on their own so that the build's tool is checked
// against an independent reading: {clip name, text}.
std::vector<std::pair<std::string, std::string>> spokenClipsOf(const fs::path& scenesDir) {
  const json list = json::parse(readFile(scenesDir / "scenes.json"));
  std::vector<std::string> files;
  for (const json& f : list.value("scenes", json::array()))
    if (f.is_string()) files.push_back(f.get<std::string>());  // null keeps a number free
  const json named = list.value("named", json::object());
  for (const auto& [name, file] : named.items()) files.push_back(file.get<std::string>());
  std::vector<std::pair<std::string, std::string>> clips;
  for (const auto& f : files) {
    const json scene = json::parse(readFile(scenesDir / f));
    const json section = scene.value("clips", json::object());
    for (const auto& [name, clip] : section.items())
      if (clip.contains("say")) clips.emplace_back(name, clip["say"].get<std::string>());
  }
  return clips;
}

const ControllerRegistry& registry() {
  static const ControllerRegistry r = [] {
    ControllerRegistry r;
    registerFixtureControllers(r);
    return r;
  }();
  return r;
}

// ---- The voices the build made ---------------------------------------------------------------

TEST(BuiltVoices, EveryClipOfBothSceneListsHasItsVoiceAndItIsNotSilent) {
  int checked = 0;
  for (const fs::path& scenes :
       {fs::path(BUDAYA_ASSETS_DIR) / "scenes", fs::path(BUDAYA_FIXTURES_DIR) / "assets/scenes"}) {
    for (const auto& [name, text] : spokenClipsOf(scenes)) {
      SCOPED_TRACE(scenes.string() + ": clip " + name);
      if (fs::exists(scenes.parent_path() / "voice/recorded" / (name + ".wav"))) continue;
      const auto voice = readWav(fs::path(BUDAYA_VOICE_DIR) / voiceFileName(name, text));
      ASSERT_TRUE(voice) << "no generated voice " << voiceFileName(name, text);
      EXPECT_GT(voice->seconds(), 0.3);
      EXPECT_GT(rms(voice->samples), 0.02);
      ++checked;
    }
  }
  EXPECT_GT(checked, 0) << "the fixture scenes speak at least one clip";
}

TEST(BuiltVoices, AFixtureSceneSpeaksItsClipForAsLongAsTheGeneratedFile) {
  SceneLibrary library(fs::path(BUDAYA_FIXTURES_DIR) / "assets/scenes", registry(),
                       BUDAYA_VOICE_DIR, BUDAYA_SOUND_DIR);
  ASSERT_NO_THROW(library.load());
  const std::string text = "Halo! Selamat datang di Budaya Nusantara.";
  std::string error;
  const SoundClip* clip = library.assets().voice("awal.json", "sapaan", text, error);
  ASSERT_NE(clip, nullptr) << error;
  const fs::path made = fs::path(BUDAYA_VOICE_DIR) / voiceFileName("sapaan", text);
  EXPECT_EQ(clip->path, made.string());
  EXPECT_DOUBLE_EQ(clip->length, *wavLength(made));
}

// ---- Voice file names ------------------------------------------------------------------------

TEST(VoiceFileName, HoldsTheClipNameAndAHashOfWhatIsSaid) {
  EXPECT_EQ(fnv1a64(""), 0xcbf29ce484222325ull);
  EXPECT_EQ(fnv1a64("a"), 0xaf63dc4c8601ec8cull);
  EXPECT_EQ(fnv1a64("foobar"), 0x85944171f73967e8ull);

  const std::string halo = voiceFileName("salam", "Halo!");
  EXPECT_TRUE(std::regex_match(halo, std::regex("salam-[0-9a-f]{16}\\.wav"))) << halo;
  EXPECT_EQ(halo, voiceFileName("salam", "Halo!"));
  EXPECT_NE(halo, voiceFileName("salam", "Halo"));
  EXPECT_NE(halo, voiceFileName("salam", "Halo! "));
  // The hash is of what is said and how, whoever says it.
  EXPECT_EQ(halo.substr(5), voiceFileName("sapaan", "Halo!").substr(6));
}

TEST(VoiceFileName, SpeaksTheTextAsTextAfterTheOptions) {
  const auto args = espeakArguments("-w /tmp/x.wav", "out.wav");
  ASSERT_GE(args.size(), 2u);
  EXPECT_EQ(args[args.size() - 2], "--");
  EXPECT_EQ(args.back(), "-w /tmp/x.wav");
  EXPECT_TRUE(voiceSettings().voice.starts_with("id")) << "an Indonesian voice";
}

// ---- Recorded voices -------------------------------------------------------------------------

struct RecordedCase {
  const char* name;
  bool recorded;
  bool generated;
  const char* expectedFolder;  // "recorded", "generated" or "" for neither
  double expectedLength;       // 0: estimated from the text
};

void PrintTo(const RecordedCase& c, std::ostream* os) {
  *os << c.name;
}

class RecordedVoice : public ::testing::TestWithParam<RecordedCase> {};

TEST_P(RecordedVoice, WinsOverItsGeneratedTwin) {
  const RecordedCase& c = GetParam();
  TempDir dir;
  const fs::path assets = dir.path() / "assets", voices = dir.path() / "voices";
  const std::string text = "Selamat pagi!";
  const fs::path recorded = assets / "voice/recorded/salam.wav";
  const fs::path generated = voices / voiceFileName("salam", text);
  if (c.recorded) writeTone(recorded, 0.75);
  if (c.generated) writeTone(generated, 2);
  fs::create_directories(assets);

  AssetLibrary library(assets, voices);
  std::string error;
  const SoundClip* clip = library.voice("pagi.json", "salam", text, error);
  ASSERT_NE(clip, nullptr) << error;
  const std::string folder = c.expectedFolder;
  if (folder == "recorded")
    EXPECT_EQ(fs::path(clip->path), fs::weakly_canonical(recorded));
  else
    EXPECT_EQ(fs::path(clip->path), generated);
  EXPECT_DOUBLE_EQ(clip->length, c.expectedLength ? c.expectedLength : estimatedSpeechLength(text));
}

INSTANTIATE_TEST_SUITE_P(
    Voices, RecordedVoice,
    ::testing::Values(RecordedCase{"RecordedAndGenerated", true, true, "recorded", 0.75},
                      RecordedCase{"RecordedOnly", true, false, "recorded", 0.75},
                      RecordedCase{"GeneratedOnly", false, true, "generated", 2},
                      RecordedCase{"NeitherYet", false, false, "generated", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Synthesised music and effects -----------------------------------------------------------

struct SoundRange {
  double minSeconds, maxSeconds;
  bool loops = false;  // music, played on and on: it has no ends to fade
};
const std::map<std::string, SoundRange> kSoundLengths = {
    {"musik", {16, 30, true}}, {"musik_bermain", {16, 30, true}}, {"benar", {0.2, 1.5}},
    {"salah", {0.2, 1.5}},     {"bintang", {0.2, 1.5}},           {"klik", {0.02, 1.5}},
    {"muncul", {0.1, 1.5}},
};

PcmSound builtSound(const std::string& name) {
  const auto sound = readWav(fs::path(BUDAYA_SOUND_DIR) / (name + ".wav"));
  if (!sound) throw std::runtime_error(name + ".wav is no 16-bit PCM WAV of the build");
  return *sound;
}

TEST(SynthesisedSounds, EachIsAQuietPcmWavOfItsLengthThatNeitherClipsNorClicks) {
  for (const std::string& name : synthesisedSounds()) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(kSoundLengths.count(name)) << "a sound this test does not know";
    const PcmSound s = builtSound(name);
    EXPECT_EQ(s.rate, 44100);
    EXPECT_GE(s.seconds(), kSoundLengths.at(name).minSeconds);
    EXPECT_LE(s.seconds(), kSoundLengths.at(name).maxSeconds);
    EXPECT_GT(rms(s.samples), 0.01);
    EXPECT_LT(peak(s.samples), 0.5) << "soft, and far from clipping";
    if (kSoundLengths.at(name).loops) continue;  // see below
    // Faded in and out: a sound that starts or stops at full swing clicks.
    int edges = 0;
    for (std::size_t i = 0; i < 8; ++i)
      edges = std::max(
          {edges, std::abs(int(s.samples[i])), std::abs(int(s.samples[s.samples.size() - 1 - i]))});
    EXPECT_LT(edges / 32768.0, 0.02 * peak(s.samples));
  }
}

// The loudness of the part of a sound where speech lies: its RMS above about 300 Hz (two
// one-pole high-passes), as a fraction of full scale. A gong's deep hum hardly covers a voice; a
// bonang's bright line does.
double voiceBandRms(const std::vector<std::int16_t>& s) {
  constexpr double kCutHz = 300;
  const double a = 1 / (1 + 2 * std::numbers::pi * kCutHz / 44100);
  double x1 = s.empty() ? 0 : s[0], y1 = 0, y2 = 0, sum = 0;
  for (auto v : s) {
    const double y1Next = a * (y1 + v - x1);
    y2 = a * (y2 + y1Next - y1);
    x1 = v, y1 = y1Next;
    sum += y2 * y2;
  }
  return s.empty() ? 0 : std::sqrt(sum / double(s.size())) / 32768;
}

TEST(SynthesisedSounds, EachMusicLoopIsQuietAndLoopsWithoutAJump) {
  const PcmSound calm = builtSound("musik");
  for (const auto& [name, range] : kSoundLengths) {
    if (!range.loops) continue;
    SCOPED_TRACE(name);
    const PcmSound s = builtSound(name);
    const double dbfs = 20 * std::log10(peak(s.samples));
    EXPECT_GT(dbfs, -15);
    EXPECT_LT(dbfs, -9);
    // The calm loop plays under the voices of the menu and the stories; no loop is louder, in all
    // or where the voices are.
    EXPECT_LE(rms(s.samples), rms(calm.samples));
    EXPECT_LE(voiceBandRms(s.samples), voiceBandRms(calm.samples));

    // Played on and on, the last sample runs into the first: the step between them, and how the
    // slope bends there, are as small as anywhere in the tune.
    const auto& v = s.samples;
    const std::size_t n = v.size();
    const auto at = [&](std::size_t i) { return int(v[i % n]); };
    int steepest = 0, sharpestBend = 0;
    for (std::size_t i = 1; i + 1 < n; ++i) {
      steepest = std::max(steepest, std::abs(at(i) - at(i - 1)));
      sharpestBend = std::max(sharpestBend, std::abs(at(i + 1) - 2 * at(i) + at(i - 1)));
    }
    const int join = std::abs(at(0) - at(n - 1));
    EXPECT_LE(join, steepest / 4) << "the end runs into the start as smoothly as the tune moves";
    for (std::size_t i : {n - 1, n})
      EXPECT_LE(std::abs(at(i + 1) - 2 * at(i) + at(i - 1)), sharpestBend / 4)
          << "the tune's slope carries on across the join";
  }
}

TEST(SynthesisedSounds, ARightAnswerRisesAndAWrongOneFalls) {
  for (const auto& [name, rises] : {std::pair{"benar", true}, std::pair{"salah", false}}) {
    SCOPED_TRACE(name);
    const PcmSound s = builtSound(name);
    const double start = dominantHz(s, 0.01, 0.08);
    const double end = dominantHz(s, 0.6 * s.seconds(), 0.8 * s.seconds());
    EXPECT_GT(start, 100);
    if (rises)
      EXPECT_GT(end, start * 1.3);
    else
      EXPECT_LT(end, start / 1.15);
  }
}

TEST(SynthesisedSounds, TheBuildMakesTheSameBytesEveryTime) {
  TempDir dir;
  ASSERT_TRUE(runProgram({BUDAYA_SYNTH_TOOL, dir.path().string()}).succeeded());
  for (const std::string& name : synthesisedSounds())
    EXPECT_EQ(readFile(dir.path() / (name + ".wav")),
              readFile(fs::path(BUDAYA_SOUND_DIR) / (name + ".wav")))
        << name;
}

// ---- {"sound": name} clips in scene files ----------------------------------------------------

// The fixture scenes, copied so that a test may give awal.json a clip of its own.
class SoundClipScene : public ::testing::Test {
 protected:
  SoundClipScene() {
    fs::copy(fs::path(BUDAYA_FIXTURES_DIR) / "assets", assets(), fs::copy_options::recursive);
  }
  fs::path assets() const { return dir_.path() / "assets"; }

  // The load's messages with this clip in awal.json; none when it loads.
  std::vector<std::string> loadWith(const std::string& name, const json& clip,
                                    const fs::path& sounds = BUDAYA_SOUND_DIR) {
    const fs::path file = assets() / "scenes/awal.json";
    json doc = json::parse(readFile(file));
    doc["clips"][name] = clip;
    writeFile(file, doc.dump(2));
    library_ = std::make_unique<SceneLibrary>(assets() / "scenes", registry(),
                                              dir_.path() / "voices", sounds);
    try {
      library_->load();
    } catch (const SceneError& e) {
      return e.messages();
    }
    return {};
  }

  TempDir dir_;
  std::unique_ptr<SceneLibrary> library_;
};

TEST_F(SoundClipScene, ASynthesisedSoundPlaysForTheLengthOfItsFile) {
  ASSERT_EQ(loadWith("hore", {{"sound", "benar"}}), std::vector<std::string>{});
  std::string error;
  const SoundClip* clip = library_->assets().sound("awal.json", "hore", "benar", error);
  ASSERT_NE(clip, nullptr) << error;
  const fs::path file = fs::path(BUDAYA_SOUND_DIR) / "benar.wav";
  EXPECT_EQ(clip->path, file.string());
  EXPECT_DOUBLE_EQ(clip->length, *wavLength(file));
}

TEST_F(SoundClipScene, AnUnknownOrMissingSoundIsRefusedNamingFileAndClip) {
  struct Case {
    const char* sound;
    bool emptySoundsFolder;
    std::string expected;
  };
  const std::string known =
      "(the build makes: benar, bintang, klik, muncul, musik, musik_bermain, salah)";
  const Case cases[] = {
      {"gemuruh", false,
       "awal.json: clips.hore: clip \"hore\": no synthesised sound \"gemuruh\" " + known},
      {"../sounds/benar", false, "no synthesised sound \"../sounds/benar\""},
      {"", false, "no synthesised sound \"\""},
      {"benar", true, "awal.json: clips.hore: clip \"hore\": the synthesised sound"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sound);
    const fs::path sounds = c.emptySoundsFolder ? dir_.path() / "sounds" : BUDAYA_SOUND_DIR;
    const auto messages = loadWith("hore", {{"sound", c.sound}}, sounds);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(c.expected), std::string::npos) << messages[0];
  }
}

// ---- budaya-voices ---------------------------------------------------------------------------

// A scenes folder for the voice tool, and the tool's runs over it.
class VoiceTool : public ::testing::Test {
 protected:
  fs::path scenes() const { return dir_.path() / "assets/scenes"; }
  fs::path out() const { return dir_.path() / "voices"; }

  // Writes scenes.json listing these files, each with its clips.
  void writeScenes(const std::map<std::string, json>& clipsByFile) {
    json list = {{"scenes", json::array()}};
    for (const auto& [file, clips] : clipsByFile) {
      list["scenes"].push_back(file);
      writeFile(scenes() / file, json{{"clips", clips}, {"nodes", json::array()}}.dump());
    }
    writeFile(scenes() / "scenes.json", list.dump());
  }
  // Runs the tool; its exit code, with what it printed in `printed`.
  int run(std::vector<std::string> extra = {}) {
    std::vector<std::string> argv = {BUDAYA_VOICES_TOOL};
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.push_back(out().string());
    argv.push_back(scenes().string());
    const ProgramEnd end = runProgram(argv, dir_.path() / "printed.txt");
    printed = readFile(dir_.path() / "printed.txt");
    return end.started ? end.exitCode : -100;
  }
  std::vector<std::string> wavsMade() const {
    std::vector<std::string> names;
    if (fs::exists(out()))
      for (const auto& e : fs::directory_iterator(out()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir_;
  std::string printed;
};

TEST_F(VoiceTool, ATextWithShellSyntaxIsSpokenNeverRun) {
  const fs::path victim = dir_.path() / "x", marker = dir_.path() / "bukti";
  fs::create_directories(victim);
  const std::string texts[] = {
      "\"; rm -rf " + victim.string() + " $(ls)\"",
      "$(touch " + marker.string() + ") `touch " + marker.string() + "` ; touch " + marker.string(),
      "-w " + (dir_.path() / "curang.wav").string() + " halo",
  };
  json clips = json::object();
  for (std::size_t i = 0; i < std::size(texts); ++i)
    clips["jahil" + std::to_string(i)] = {{"say", texts[i]}};
  writeScenes({{"jahil.json", clips}});

  ASSERT_EQ(run(), 0) << printed;
  EXPECT_TRUE(fs::is_directory(victim));
  EXPECT_FALSE(fs::exists(marker));
  EXPECT_FALSE(fs::exists(dir_.path() / "curang.wav"));
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    const auto voice = readWav(out() / voiceFileName("jahil" + std::to_string(i), texts[i]));
    ASSERT_TRUE(voice) << texts[i];
    EXPECT_GT(rms(voice->samples), 0.02) << "spoken, not silent: " << texts[i];
  }
}

TEST_F(VoiceTool, MakesEachVoiceOnceAndKeepsOnlyTheOnesStillNeeded) {
  const std::string pagi = voiceFileName("salam", "Selamat pagi"),
                    siang = voiceFileName("salam", "Selamat siang"),
                    rumah = voiceFileName("rumah", "Rumah adat");
  writeScenes({{"a.json", {{"salam", {{"say", "Selamat pagi"}}}}},
               {"b.json", {{"rumah", {{"say", "Rumah adat"}}}, {"diam", {{"silence", 1}}}}}});
  ASSERT_EQ(run(), 0) << printed;
  EXPECT_EQ(wavsMade(), (std::vector<std::string>{rumah, pagi}));

  // Cached: a second run leaves the file as it was.
  const auto before = fs::last_write_time(out() / pagi);
  writeFile(out() / "catatan.wav", "kept: not a generated voice");
  writeFile(out() / ("." + pagi + ".partial"), "half a voice");
  ASSERT_EQ(run(), 0) << printed;
  EXPECT_EQ(fs::last_write_time(out() / pagi), before);
  EXPECT_EQ(wavsMade(), (std::vector<std::string>{"catatan.wav", rumah, pagi}));

  // A changed text: a new file, and the old one goes.
  writeScenes({{"a.json", {{"salam", {{"say", "Selamat siang"}}}}},
               {"b.json", {{"rumah", {{"say", "Rumah adat"}}}}}});
  ASSERT_EQ(run(), 0) << printed;
  EXPECT_EQ(wavsMade(), (std::vector<std::string>{"catatan.wav", rumah, siang}));

  // A recorded voice needs no generated one.
  writeTone(dir_.path() / "assets/voice/recorded/rumah.wav", 1);
  ASSERT_EQ(run(), 0) << printed;
  EXPECT_EQ(wavsMade(), (std::vector<std::string>{"catatan.wav", siang}));
}

TEST_F(VoiceTool, ABrokenSceneFileIsLeftToTheLoaderAndTheOthersAreSpoken) {
  writeScenes({{"baik.json", {{"salam", {{"say", "Halo"}}}}},
               {"aneh.json", {{"../keluar", {{"say", "Halo"}}}, {"kosong", {{"say", ""}}}}}});
  writeFile(scenes() / "rusak.json", "{ \"clips\": ");
  json list = json::parse(readFile(scenes() / "scenes.json"));
  list["scenes"].push_back("rusak.json");
  list["named"] = {{"Hilang", "tidak-ada.json"}};
  writeFile(scenes() / "scenes.json", list.dump());

  ASSERT_EQ(run(), 0) << printed;
  EXPECT_EQ(wavsMade(), std::vector<std::string>{voiceFileName("salam", "Halo")});
  EXPECT_FALSE(fs::exists(dir_.path() / "keluar.wav"));
  for (const char* noted : {"rusak.json", "tidak-ada.json", "\"../keluar\"", "\"kosong\""})
    EXPECT_NE(printed.find(noted), std::string::npos) << noted << " in:\n" << printed;
}

TEST_F(VoiceTool, WithoutEspeakItFailsNamingTheClipAndItsSceneFile) {
  writeScenes({{"salam.json", {{"sapaan", {{"say", "Halo"}}}}}});
  EXPECT_EQ(run({"--espeak", (dir_.path() / "no-espeak-here").string()}), 1);
  EXPECT_NE(printed.find("clip \"sapaan\""), std::string::npos) << printed;
  EXPECT_NE(printed.find("salam.json"), std::string::npos) << printed;
  EXPECT_NE(printed.find("install espeak-ng"), std::string::npos) << printed;
  EXPECT_EQ(wavsMade(), std::vector<std::string>{}) << "no half-made voice is left";

  // A program that runs but fails says so too.
  EXPECT_EQ(run({"--espeak", "false"}), 1);
  EXPECT_NE(printed.find("failed with exit status 1"), std::string::npos) << printed;
  EXPECT_EQ(wavsMade(), std::vector<std::string>{});
}

}  // namespace
}  // namespace budaya
