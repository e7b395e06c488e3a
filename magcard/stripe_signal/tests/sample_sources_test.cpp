// Sound files and raw PCM streams as the decoder reads them, and what is refused.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "magcard/stripe_signal/pcm_stream.h"
#include "magcard/stripe_signal/sound_file.h"
#include "magcard/stripe_signal/swipe_reading.h"
#include "magcard/stripe_signal/synthesis/sound_file_writer.h"
#include "magcard/stripe_signal/tests/decoder_tests.h"
#include "testing/temporary_folder.h"

namespace {

using namespace magcard::stripe_signal::decoder_tests;
using test_support::TemporaryFolder;

const std::string track = ";672850010517123456=028121?";

std::vector<float> oneSwipe() {
  SwipeConditions c;
  c.snrDb = 30;
  c.speedVariation = 0.3;
  return swipeSignal(trackBits(track, fiveBitSet), c);
}

std::string written(const TemporaryFolder& folder, const std::string& name,
                    const std::vector<float>& samples, SoundFormat format, int channels = 1,
                    int rate = 48000) {
  const std::string path = folder.path() + "/" + name;
  std::string error;
  EXPECT_TRUE(writeSoundFile(path, samples, rate, format, channels, error)) << error;
  return path;
}

TEST(SoundFile, EveryFormatGivesTheSameSwipe) {
  const TemporaryFolder folder;
  const auto samples = oneSwipe();
  for (const auto& [name, format] :
       {std::pair{"16.wav", SoundFormat::wav16}, std::pair{"8.wav", SoundFormat::wav8},
        std::pair{"float.wav", SoundFormat::wavFloat}, std::pair{"16.flac", SoundFormat::flac16}}) {
    std::string error;
    const auto swipes = loadAudioSwipes(written(folder, name, samples, format), 10, error);
    ASSERT_TRUE(swipes) << name << ": " << error;
    ASSERT_EQ(swipes->size(), 1u) << name;
    EXPECT_EQ(core(swipes->front()), core(trackBits(track, fiveBitSet))) << name;
  }
}

// A floating-point recording has no least step: a head a thousand times
// quieter than full scale, with its noise, reads all the same.
TEST(SoundFile, AFloatRecordingFarBelowFullScaleGivesItsSwipe) {
  const TemporaryFolder folder;
  auto samples = oneSwipe();
  for (float& sample : samples) sample *= 0.001f;
  std::string error;
  const auto swipes =
      loadAudioSwipes(written(folder, "quiet.wav", samples, SoundFormat::wavFloat), 10, error);
  ASSERT_TRUE(swipes) << error;
  ASSERT_EQ(swipes->size(), 1u);
  EXPECT_EQ(core(swipes->front()), core(trackBits(track, fiveBitSet)));
}

TEST(SoundFile, RefusesWhatIsNoMonoRecordingInOneLine) {
  const TemporaryFolder folder;
  const auto samples = oneSwipe();
  const std::string stereo = written(folder, "stereo.wav", samples, SoundFormat::wav16, 2);
  const std::string slow = written(folder, "slow.wav", samples, SoundFormat::wav16, 1, 4000);
  const std::string text = folder.write("text.wav", "raw:0101\n");
  const std::string empty = folder.write("empty.wav", "");
  const std::string silence =
      written(folder, "silence.wav", std::vector<float>(48000, 0.0f), SoundFormat::wav16);
  const std::string missing = folder.path() + "/missing.wav";  // never made
  const std::pair<std::string, std::string> cases[] = {
      {stereo, stereo + ": 2 channels; a read head gives one (record in mono, e.g. arecord -c 1)"},
      {slow, slow + ": sample rate 4000 Hz; use 8000 to 768000 Hz"},
      {text, "cannot read " + text + " as audio: Format not recognised"},
      {empty, "cannot read " + empty + " as audio: Format not recognised"},
      {folder.path(), "cannot read " + folder.path() + ": not a regular file"},
      {missing, "cannot open " + missing + ": No such file or directory"},
      {silence, silence + ": no swipe found"},
  };
  for (const auto& [path, message] : cases) {
    std::string error;
    EXPECT_FALSE(loadAudioSwipes(path, 10, error)) << path;
    EXPECT_EQ(error, message);
  }
}

TEST(SoundFile, TellsAnUnknownFormatFromOtherFailures) {
  const TemporaryFolder folder;
  std::string error;
  bool unknownFormat = false;
  EXPECT_FALSE(SoundFile::open(folder.write("swipes.txt", ";1?\n"), error, unknownFormat));
  EXPECT_TRUE(unknownFormat);
  EXPECT_FALSE(SoundFile::open(folder.path() + "/missing.wav", error, unknownFormat));
  EXPECT_FALSE(unknownFormat);
}

TEST(SoundFile, ANamedPipeWithoutWriterIsReadAsEmptyNotWaitedFor) {
  const TemporaryFolder folder;
  const std::string pipe = folder.path() + "/pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string error;
  EXPECT_FALSE(loadAudioSwipes(pipe, 10, error));
  EXPECT_EQ(error.rfind("cannot read " + pipe + " as audio: ", 0), 0u) << error;
}

TEST(SoundFile, SaysWhenThereAreMoreSwipesThanAsked) {
  const TemporaryFolder folder;
  auto samples = oneSwipe();
  const auto again = samples;
  samples.insert(samples.end(), again.begin(), again.end());
  const std::string path = written(folder, "two.wav", samples, SoundFormat::wav16);
  std::string error;
  EXPECT_FALSE(loadAudioSwipes(path, 1, error));
  EXPECT_EQ(error, path + ": more than 1 swipes");
  EXPECT_TRUE(loadAudioSwipes(path, 2, error)) << error;
}

// Little-endian 16-bit samples, as arecord -f S16_LE writes them.
std::string pcmBytes(const std::vector<float>& samples) {
  std::string bytes;
  for (const auto value : toPcm16(samples)) {
    const auto word = static_cast<std::uint16_t>(value);
    bytes += static_cast<char>(word & 0xFF);
    bytes += static_cast<char>(word >> 8);
  }
  return bytes;
}

TEST(PcmStream, ReadsLittleEndianSamplesAndDropsAHalfSampleAtTheEnd) {
  const TemporaryFolder folder;
  const std::string path = folder.write("pcm", std::string("\x01\x00\xff\x7f\x00\x80\x00", 7));
  const int fd = ::open(path.c_str(), O_RDONLY);
  PcmStream stream(fd, 48000, path);
  std::vector<float> block;
  std::string error;
  ASSERT_TRUE(stream.read(block, 100, error));
  EXPECT_EQ(block, (std::vector<float>{1.0f / 32768, 32767.0f / 32768, -1.0f}));
  ASSERT_TRUE(stream.read(block, 100, error));
  EXPECT_TRUE(block.empty());
  ::close(fd);
}

TEST(PcmStream, ASwipeStreamsThroughInSmallBlocks) {
  const TemporaryFolder folder;
  const std::string path = folder.write("swipe.pcm", pcmBytes(oneSwipe()));
  const int fd = ::open(path.c_str(), O_RDONLY);
  PcmStream stream(fd, 48000, path);
  std::vector<std::vector<std::uint8_t>> swipes;
  std::string error;
  ASSERT_TRUE(decodeSwipes(
      stream,
      [&](DecodedSwipe&& s) {
        swipes.push_back(s.bits);
        return true;
      },
      error));
  ::close(fd);
  ASSERT_EQ(swipes.size(), 1u);
  EXPECT_EQ(core(swipes[0]), core(trackBits(track, fiveBitSet)));
}

}  // namespace
