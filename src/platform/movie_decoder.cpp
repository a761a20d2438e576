#include "platform/movie_decoder.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/files.h"
#include "platform/movie_codec.h"

namespace plat {

struct MovieModule {
  void* handle = nullptr;
  const MovieModuleApi* api = nullptr;

  ~MovieModule() { dlclose(handle); }
};

namespace {

// Libraries the module pulls in whose start-up code allocates what they keep
// for the life of the process (the threading runtime's settings, the pixel
// library's tables): unloading them would leak that on every movie, so they
// stay once loaded. They are small next to the rest.
constexpr const char* kLibrariesKept[] = {"libgomp.so.1", "libpixman-1.so.0"};

std::mutex moduleMutex;
std::weak_ptr<const MovieModule> openModule;  // alive while any movie holds it

// The folder of the running program, with its trailing slash, or empty.
std::string ProgramFolder() {
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<size_t>(length) >= path.size()) return {};
  path.resize(static_cast<size_t>(length));
  return path.substr(0, path.rfind('/') + 1);
}

MovieModuleRef OpenModule() {
  const std::string path = ProgramFolder() + kMovieModuleFile;
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    std::fprintf(stderr, "Movies cannot be played: %s\n", why != nullptr ? why : path.c_str());
    return nullptr;
  }
  using Entry = const MovieModuleApi* (*)();
  auto entry = reinterpret_cast<Entry>(dlsym(handle, kMovieModuleEntry));
  const MovieModuleApi* api = entry != nullptr ? entry() : nullptr;
  if (api == nullptr || api->version != kMovieModuleVersion || api->open == nullptr) {
    std::fprintf(stderr, "Movies cannot be played: %s is not the movie module of this build\n", path.c_str());
    dlclose(handle);
    return nullptr;
  }
  for (const char* name : kLibrariesKept) {
    if (void* kept = dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(kept);
  }
  auto module = std::make_shared<MovieModule>();
  module->handle = handle;
  module->api = api;
  return module;
}

}  // namespace

MovieModuleRef AcquireMovieModule() {
  std::lock_guard lock(moduleMutex);
  MovieModuleRef module = openModule.lock();
  if (module == nullptr) {
    module = OpenModule();
    openModule = module;
  }
  return module;
}

struct MovieDecoder::State {
  MovieModuleRef module;  // declared first: the codec's code lives in it
  std::unique_ptr<MovieCodec> codec;
};

MovieDecoder::MovieDecoder(std::unique_ptr<State> state) : state_(std::move(state)) {}
MovieDecoder::~MovieDecoder() = default;

MovieResult MovieDecoder::OpenSource(const MovieSource& source, bool withSound,
                                     std::unique_ptr<MovieDecoder>& out) {
  auto state = std::make_unique<State>();
  state->module = AcquireMovieModule();
  if (state->module == nullptr) return kMovieNotInstalled;
  MovieCodec* codec = nullptr;
  const MovieResult result = state->module->api->open(source, withSound, &codec);
  if (result != kMovieOk) return result;
  state->codec.reset(codec);
  out.reset(new MovieDecoder(std::move(state)));
  return kMovieOk;
}

MovieResult MovieDecoder::Open(std::string_view gamePath, bool withSound, std::unique_ptr<MovieDecoder>& out) {
  out.reset();
  FileFault fault = FileFault::kNone;
  std::FILE* file = OpenFile(gamePath, "rb", &fault);
  if (file == nullptr) {
    std::fprintf(stderr, "Pelumia: cannot play the movie \"%.*s\": %s\n", static_cast<int>(gamePath.size()),
                 gamePath.data(), DescribeFileFault(fault));
    return kMovieFileNotFound;
  }
  // The module opens the file that was checked, through its descriptor: the
  // name may meanwhile stand for something else.
  const std::string path = "/proc/self/fd/" + std::to_string(::fileno(file));
  MovieSource source;
  source.path = path.c_str();
  const MovieResult result = OpenSource(source, withSound, out);
  std::fclose(file);
  return result;
}

MovieResult MovieDecoder::OpenImage(const uint8_t* bytes, size_t size, bool withSound,
                                    std::unique_ptr<MovieDecoder>& out) {
  out.reset();
  if (bytes == nullptr || size == 0) return kMovieBadFile;
  MovieSource source;
  source.bytes = bytes;
  source.size = size;
  return OpenSource(source, withSound, out);
}

int32_t MovieDecoder::Width() const { return state_->codec->Width(); }
int32_t MovieDecoder::Height() const { return state_->codec->Height(); }
uint32_t MovieDecoder::FrameDurationMs() const { return state_->codec->FrameDurationMs(); }
bool MovieDecoder::HasSound() const { return !state_->codec->Sound().empty(); }
const std::vector<int16_t>& MovieDecoder::Sound() const { return state_->codec->Sound(); }
MovieResult MovieDecoder::DecodeNext(uint32_t& timeMs) { return state_->codec->DecodeNext(timeMs); }
void MovieDecoder::ConvertPicture(uint16_t* pixels, int32_t pitchBytes, int32_t is565) const {
  state_->codec->ConvertPicture(pixels, pitchBytes, is565);
}

}  // namespace plat
