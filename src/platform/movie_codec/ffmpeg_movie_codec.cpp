// The movie module: AVI movies decoded with the media libraries. Only the
// platform layer opens it (see platform/movie_codec.h).
#include "platform/movie_codec.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/mem.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace plat {
namespace {

// Rate of the decoded sound track; the platform layer describes the track to the mixer at this
// same rate.
constexpr int kOutRate = 44100;
constexpr uint32_t kMaxFrameGapMs = 5000;  // a later time than this after the last picture is cut

// Read cursor over a movie image held in memory; position never passes size.
struct MemoryInput {
  const uint8_t* bytes = nullptr;
  size_t size = 0;
  size_t position = 0;
};

// Copies up to size bytes from the cursor and advances it, returning AVERROR_EOF once the whole
// image has been read. Example: size 100, position 90 and a request of 16 copy 10 bytes and leave
// position at 100.
int ReadFromMemory(void* opaque, uint8_t* buffer, int size) {
  auto* in = static_cast<MemoryInput*>(opaque);
  if (in->position >= in->size) return AVERROR_EOF;
  const size_t take = std::min(static_cast<size_t>(size), in->size - in->position);
  std::memcpy(buffer, in->bytes + in->position, take);
  in->position += take;
  return static_cast<int>(take);
}

// AVSEEK_SIZE reports the image's length without moving; SEEK_SET, SEEK_CUR or SEEK_END targets
// outside 0..size are refused with EINVAL, and the cursor stays where it was.
int64_t SeekInMemory(void* opaque, int64_t offset, int whence) {
  auto* in = static_cast<MemoryInput*>(opaque);
  const auto size = static_cast<int64_t>(in->size);
  int64_t target = 0;
  switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
      return size;
    case SEEK_SET:
      target = offset;
      break;
    case SEEK_CUR:
      target = static_cast<int64_t>(in->position) + offset;
      break;
    case SEEK_END:
      target = size + offset;
      break;
    default:
      return AVERROR(EINVAL);
  }
  if (target < 0 || target > size) return AVERROR(EINVAL);
  in->position = static_cast<size_t>(target);
  return target;
}

// One opened demuxer with its own reader.
struct Input {
  // Owns the demuxer and, for a memory source, the I/O context, its buffer and the cursor it
  // reads.
  AVFormatContext* format = nullptr;
  AVIOContext* io = nullptr;
  MemoryInput memory;

  // Closes the demuxer first, then frees the I/O buffer through io->buffer and the I/O context,
  // which the custom-I/O flag leaves to this code.
  ~Input() {
    avformat_close_input(&format);
    if (io != nullptr) av_freep(&io->buffer);
    avio_context_free(&io);
  }

  // Opens the source as AVI; readInfo also reads its stream information (the
  // decoders of its streams run on the first packets to learn what the header
  // leaves out).
  MovieResult Open(const MovieSource& source, bool readInfo) {
    // Only the AVI demuxer is used, so the input is never probed as another format; without it the
    // result is kMovieUnsupported.
    const AVInputFormat* avi = av_find_input_format("avi");
    if (avi == nullptr) return kMovieUnsupported;
    format = avformat_alloc_context();
    if (format == nullptr) return kMovieOutOfMemory;
    AVDictionary* options = nullptr;
    std::string url;
    if (source.path == nullptr) {
      memory = MemoryInput{source.bytes, source.size, 0};
      constexpr int kBuffer = 16384;
      auto* buffer = static_cast<uint8_t*>(av_malloc(kBuffer));
      if (buffer == nullptr) return kMovieOutOfMemory;
      // The context is read-only and gets &memory as the opaque pointer for both callbacks, so
      // this Input must stay where it is while it is open.
      io = avio_alloc_context(buffer, kBuffer, 0, &memory, ReadFromMemory, nullptr, SeekInMemory);
      if (io == nullptr) {
        av_free(buffer);
        return kMovieOutOfMemory;
      }
      format->pb = io;
      format->flags |= AVFMT_FLAG_CUSTOM_IO;
    } else {
      // "file:" keeps a name with a colon from being taken for another protocol.
      url = std::string("file:") + source.path;
      // The whitelist limits the open to the file protocol.
      av_dict_set(&options, "protocol_whitelist", "file", 0);
    }
    // For a memory source url stays empty and the custom pb is read instead.
    const int opened = avformat_open_input(&format, url.c_str(), avi, &options);
    av_dict_free(&options);
    if (opened < 0) return kMovieBadFile;  // the context was freed
    // Only the picture's reader reads stream information; the sound's reader reuses what it found.
    if (readInfo && avformat_find_stream_info(format, nullptr) < 0) return kMovieBadFile;
    return kMovieOk;
  }
};

uint8_t Clamp8(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// Keeps the top bits of each 8-bit component: 5-6-5 when is565, else 5-5-5 with the top bit 0.
// Example: white 255,255,255 packs to 0xFFFF in 5-6-5 and to 0x7FFF in 5-5-5.
uint16_t Pack(int32_t r, int32_t g, int32_t b, int32_t is565) {
  if (is565) return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
  return static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

enum class PixelKind { None, Rgb8, Yuv8, Gray8, Palette, Rgb565, Rgb555 };

// The little-endian 16-bit RGB formats and 8-bit palettes are named directly; any other format
// qualifies only when its first one or three components are 8 bits deep and unshifted, and it is
// not a hardware, bitstream, palette, float or Bayer format.
PixelKind KindOf(int format) {
  const auto pixel = static_cast<AVPixelFormat>(format);
  if (pixel == AV_PIX_FMT_RGB565LE) return PixelKind::Rgb565;
  if (pixel == AV_PIX_FMT_RGB555LE) return PixelKind::Rgb555;
  if (pixel == AV_PIX_FMT_PAL8) return PixelKind::Palette;
  const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(pixel);
  if (d == nullptr) return PixelKind::None;
  if (d->flags & (AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_BITSTREAM | AV_PIX_FMT_FLAG_PAL |
                  AV_PIX_FMT_FLAG_FLOAT | AV_PIX_FMT_FLAG_BAYER)) {
    return PixelKind::None;
  }
  // Formats with fewer than three components are read as gray from the first one; components past
  // the third, such as alpha, are ignored.
  const int colours = d->nb_components >= 3 ? 3 : 1;
  for (int c = 0; c < colours; ++c) {
    if (d->comp[c].depth != 8 || d->comp[c].shift != 0 || d->comp[c].plane > 3) return PixelKind::None;
  }
  if (colours == 1) return PixelKind::Gray8;
  if (d->flags & AV_PIX_FMT_FLAG_RGB) {
    // RGB must have no subsampling, while subsampled YUV is accepted and sampled per pixel.
    return (d->log2_chroma_w == 0 && d->log2_chroma_h == 0) ? PixelKind::Rgb8 : PixelKind::None;
  }
  return PixelKind::Yuv8;
}

// One opened movie: pictures are decoded on demand from the picture reader, while the whole sound
// track is decoded once into sound.
class FfmpegMovie final : public MovieCodec {
 public:
  Input video;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  AVRational timeBase{0, 1};
  int32_t width = 0;
  int32_t height = 0;
  // Milliseconds per picture; stays 66 when the stream gives no usable frame rate.
  uint32_t frameMs = 66;
  // Set once the file has no packets left and the flush packet has been sent.
  bool inputDone = false;
  bool ended = false;
  // Whether frame holds a picture that ConvertPicture may read.
  bool haveFrame = false;
  bool anyShown = false;
  // Time of the last picture returned; FrameTime never goes below it.
  uint32_t lastMs = 0;
  std::vector<int16_t> sound;

  ~FfmpegMovie() override {
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
  }

  MovieResult OpenVideo(const MovieSource& source) {
    if (MovieResult r = video.Open(source, true); r != kMovieOk) return r;
    const AVCodec* decoder = nullptr;
    stream = av_find_best_stream(video.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    // A video stream this build cannot decode is unsupported, while a file with no video stream
    // gives kMovieNoVideo.
    if (stream == AVERROR_DECODER_NOT_FOUND) return kMovieUnsupported;
    if (stream < 0) return kMovieNoVideo;
    if (decoder == nullptr) return kMovieUnsupported;
    const AVStream* s = video.format->streams[stream];
    timeBase = s->time_base;
    AVRational rate = s->avg_frame_rate;
    // Falls back to the stream's base rate when the average rate is missing.
    if (rate.num <= 0 || rate.den <= 0) rate = s->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) {
      // Example: 15/1 fps gives 66.67 ms, and adding 0.5 before the truncating cast rounds it to
      // 67; the clamp keeps the result within 1..1000 ms.
      const double ms = 1000.0 * rate.den / rate.num;
      frameMs = static_cast<uint32_t>(std::clamp(ms + 0.5, 1.0, 1000.0));
    }
    codec = avcodec_alloc_context3(decoder);
    if (codec == nullptr) return kMovieOutOfMemory;
    if (avcodec_parameters_to_context(codec, s->codecpar) < 0) return kMovieUnsupported;
    codec->thread_count = 1;
    if (avcodec_open2(codec, decoder, nullptr) < 0) return kMovieUnsupported;
    width = codec->width;
    height = codec->height;
    // The size is checked against kMaxMoviePictureSide before any surface is made from it.
    if (width < 1 || height < 1 || width > kMaxMoviePictureSide || height > kMaxMoviePictureSide) {
      return kMovieUnsupported;
    }
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    if (packet == nullptr || frame == nullptr) return kMovieOutOfMemory;
    return kMovieOk;
  }

  // Decodes the whole sound track; a track that cannot be decoded leaves the movie silent.
  // The track and its decoder's parameters come from the stream information the
  // picture's reader has read: the track's own reader only reads its packets, so
  // the streams are not probed a second time.
  void OpenSound(const MovieSource& source) {
    const AVCodec* decoder = nullptr;
    // The sound stream is found in the picture reader's stream information, then read through a
    // second reader, so reading the whole track does not move the picture reader's position.
    const int index = av_find_best_stream(video.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (index < 0 || decoder == nullptr) return;
    Input input;
    // The same file read again has the same streams.
    if (input.Open(source, false) != kMovieOk || static_cast<unsigned>(index) >= input.format->nb_streams) return;
    AVCodecContext* audio = avcodec_alloc_context3(decoder);
    SwrContext* resampler = nullptr;
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frm = av_frame_alloc();
    // Frees everything on each exit path; each of these calls accepts a null.
    auto cleanup = [&]() {
      av_frame_free(&frm);
      av_packet_free(&pkt);
      swr_free(&resampler);
      avcodec_free_context(&audio);
    };
    if (audio == nullptr || pkt == nullptr || frm == nullptr ||
        avcodec_parameters_to_context(audio, video.format->streams[index]->codecpar) < 0) {
      cleanup();
      return;
    }
    audio->thread_count = 1;
    const int channels = audio->ch_layout.nb_channels;
    // Only rates of 4000..192000 Hz with 1..8 channels are decoded; anything else leaves the track
    // empty.
    if (avcodec_open2(audio, decoder, nullptr) < 0 || audio->sample_rate < 4000 ||
        audio->sample_rate > 192000 || channels < 1 || channels > 8) {
      cleanup();
      return;
    }
    AVChannelLayout in{};
    // A layout that gives only a channel count gets the default layout for that count, so the
    // resampler knows each channel's position.
    if (audio->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
      av_channel_layout_default(&in, audio->ch_layout.nb_channels);
    } else if (av_channel_layout_copy(&in, &audio->ch_layout) < 0) {
      cleanup();
      return;
    }
    AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
    // Mono gets its own matrix below, which copies the one channel into both outputs at gain 1.0.
    const bool mono = in.nb_channels == 1;
    int made = swr_alloc_set_opts2(&resampler, &out, AV_SAMPLE_FMT_S16, kOutRate, &in, audio->sample_fmt,
                                   audio->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    static const double kMonoToStereo[2] = {1.0, 1.0};
    if (made < 0 || resampler == nullptr || (mono && swr_set_matrix(resampler, kMonoToStereo, 1) < 0) ||
        swr_init(resampler) < 0) {
      cleanup();
      return;
    }
    // The cap counts samples, two for each stereo frame, so at most kMaxMovieSoundFrames frames
    // are kept.
    const size_t cap = kMaxMovieSoundFrames * 2;
    // Each frame is converted into one reused buffer and appended from there:
    // growing the track by the resampler's room first would clear that room
    // for every frame only to cut it back.
    std::vector<int16_t> chunk;
    // Converts one frame, or with a null frame flushes what the resampler still holds, appending
    // two samples for each output frame to sound.
    auto convert = [&](const AVFrame* f) {
      const int inSamples = f != nullptr ? f->nb_samples : 0;
      // room is the most output frames these input samples can produce, together with what the
      // resampler has buffered.
      const int room = swr_get_out_samples(resampler, inSamples);
      if (room <= 0) return;
      if (chunk.size() < static_cast<size_t>(room) * 2) chunk.resize(static_cast<size_t>(room) * 2);
      uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(chunk.data())};
      const int got = swr_convert(resampler, dst, room,
                                  f != nullptr ? const_cast<const uint8_t**>(f->extended_data) : nullptr,
                                  inSamples);
      if (got > 0) sound.insert(sound.end(), chunk.begin(), chunk.begin() + static_cast<ptrdiff_t>(got) * 2);
    };
    auto drain = [&]() {
      while (sound.size() < cap && avcodec_receive_frame(audio, frm) == 0) {
        // The frame must match what the resampler was set up for.
        if (frm->format == audio->sample_fmt && frm->ch_layout.nb_channels == channels &&
            frm->sample_rate == audio->sample_rate) {
          convert(frm);
        }
        av_frame_unref(frm);
      }
    };
    // Reads every packet of the file but decodes only those of the sound stream, stopping at the
    // end of the file or at the cap.
    while (sound.size() < cap && av_read_frame(input.format, pkt) >= 0) {
      if (pkt->stream_index == index && avcodec_send_packet(audio, pkt) >= 0) drain();
      av_packet_unref(pkt);
    }
    // A null packet makes the decoder give up its last frames, and convert(nullptr) then flushes
    // the resampler's delayed samples.
    if (sound.size() < cap && avcodec_send_packet(audio, nullptr) >= 0) drain();
    if (sound.size() < cap) convert(nullptr);
    // One conversion can pass the cap, so the track is cut back to exactly cap samples.
    if (sound.size() > cap) sound.resize(cap);
    cleanup();
  }

  // The due time of the frame just decoded.
  uint32_t FrameTime() {
    // The timestamp is in the stream's time base; without one, the time is the last time plus one
    // frame duration, or 0 for the first picture.
    const int64_t ts = frame->best_effort_timestamp;
    uint32_t ms = anyShown ? lastMs + frameMs : 0;
    if (ts != AV_NOPTS_VALUE && timeBase.num > 0 && timeBase.den > 0) {
      const double exact = static_cast<double>(ts) * 1000.0 * timeBase.num / timeBase.den;
      const double low = anyShown ? lastMs : 0.0;
      // Clamped to between the last picture's time and kMaxFrameGapMs after it, so times never go
      // backwards. Example: time base 1/15 and ts 30 give 2000 ms, which lies inside 1933..6933
      // when lastMs is 1933.
      ms = static_cast<uint32_t>(std::clamp(exact, low, low + kMaxFrameGapMs));
    }
    anyShown = true;
    lastMs = ms;
    return ms;
  }

  int32_t Width() const override { return width; }
  int32_t Height() const override { return height; }
  uint32_t FrameDurationMs() const override { return frameMs; }
  const std::vector<int16_t>& Sound() const override { return sound; }
  MovieResult DecodeNext(uint32_t& timeMs) override;
  void ConvertPicture(uint16_t* pixels, int32_t pitchBytes, int32_t is565) const override;
};

// Pulls packets of the picture stream until the decoder yields a picture; once the decoder is
// drained it reports kMovieEndOfStream on this call and on every later one.
MovieResult FfmpegMovie::DecodeNext(uint32_t& timeMs) {
  FfmpegMovie& s = *this;
  if (s.ended) return kMovieEndOfStream;
  // Cleared first, so a failed call leaves ConvertPicture nothing to draw.
  s.haveFrame = false;
  av_frame_unref(s.frame);
  for (;;) {
    const int got = avcodec_receive_frame(s.codec, s.frame);
    if (got == 0) {
      // A picture in a layout ConvertPicture cannot read ends the call with kMovieUnsupported.
      if (KindOf(s.frame->format) == PixelKind::None || s.frame->width < 1 || s.frame->height < 1) {
        av_frame_unref(s.frame);
        return kMovieUnsupported;
      }
      s.haveFrame = true;
      timeMs = s.FrameTime();
      return kMovieOk;
    }
    // EAGAIN after the flush packet means no more pictures will come, so it also ends the movie.
    if (got == AVERROR_EOF || (got == AVERROR(EAGAIN) && s.inputDone)) {
      s.ended = true;
      return kMovieEndOfStream;
    }
    if (got != AVERROR(EAGAIN)) return kMovieDecodeFailed;
    // The decoder wants input: the next packet of the picture stream.
    for (;;) {
      if (av_read_frame(s.video.format, s.packet) < 0) {
        // At the end of the file a null packet is sent, so the decoder gives up the pictures it
        // still holds.
        avcodec_send_packet(s.codec, nullptr);
        s.inputDone = true;
        break;
      }
      if (s.packet->stream_index != s.stream) {
        av_packet_unref(s.packet);
        continue;
      }
      const int sent = avcodec_send_packet(s.codec, s.packet);
      av_packet_unref(s.packet);
      if (sent >= 0) break;
      // A damaged packet is skipped.
    }
  }
}

// Writes the held picture into 16-bit rows that are pitchBytes apart; width and height are cut to
// the smaller of the frame's size and the size found when the movie was opened.
void FfmpegMovie::ConvertPicture(uint16_t* pixels, int32_t pitchBytes, int32_t is565) const {
  const FfmpegMovie& s = *this;
  if (!s.haveFrame || pixels == nullptr) return;
  const AVFrame* f = s.frame;
  const int32_t w = std::min(f->width, s.width);
  const int32_t h = std::min(f->height, s.height);
  const PixelKind kind = KindOf(f->format);
  const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(f->format));
  auto row = [&](int plane, int32_t y) {
    return f->data[plane] + static_cast<ptrdiff_t>(y) * f->linesize[plane];
  };
  // Every plane a kind reads must be there.
  const int planes = (kind == PixelKind::Palette) ? 2 : (d != nullptr ? av_pix_fmt_count_planes(
                                                                            static_cast<AVPixelFormat>(f->format))
                                                                      : 1);
  for (int p = 0; p < std::min(planes, 4); ++p) {
    if (f->data[p] == nullptr) return;
  }
  // Full range comes from the frame's colour range or from a yuvj format name.
  const bool fullRange = f->color_range == AVCOL_RANGE_JPEG ||
                         (d != nullptr && std::strncmp(d->name, "yuvj", 4) == 0);
  for (int32_t y = 0; y < h; ++y) {
    uint16_t* out = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) +
                                                static_cast<ptrdiff_t>(y) * pitchBytes);
    switch (kind) {
      case PixelKind::Rgb8: {
        const uint8_t* r = row(d->comp[0].plane, y) + d->comp[0].offset;
        const uint8_t* g = row(d->comp[1].plane, y) + d->comp[1].offset;
        const uint8_t* b = row(d->comp[2].plane, y) + d->comp[2].offset;
        const int rs = d->comp[0].step, gs = d->comp[1].step, bs = d->comp[2].step;
        for (int32_t x = 0; x < w; ++x) out[x] = Pack(r[x * rs], g[x * gs], b[x * bs], is565);
        break;
      }
      case PixelKind::Yuv8: {
        // Chroma is sampled by shifting by the subsampling; for 4:2:0 both shifts are 1, so pixel
        // 5,3 reads chroma 2,1.
        const int32_t cy = y >> d->log2_chroma_h;
        const uint8_t* yp = row(d->comp[0].plane, y) + d->comp[0].offset;
        const uint8_t* up = row(d->comp[1].plane, cy) + d->comp[1].offset;
        const uint8_t* vp = row(d->comp[2].plane, cy) + d->comp[2].offset;
        const int ys = d->comp[0].step, us = d->comp[1].step, vs = d->comp[2].step;
        for (int32_t x = 0; x < w; ++x) {
          const int32_t cx = x >> d->log2_chroma_w;
          const int32_t Y = yp[x * ys], U = up[cx * us] - 128, V = vp[cx * vs] - 128;
          // Fixed-point weights scaled by 256, with 128 added for rounding. Example: limited range
          // Y 235 with U and V at 128 gives c = 298 * 219 = 65262 and r = (65262 + 128) >> 8 =
          // 255.
          int32_t r, g, b;
          if (fullRange) {
            // Full range uses Y unchanged: Y 255 with neutral chroma gives (65280 + 128) >> 8 =
            // 255.
            r = (256 * Y + 359 * V + 128) >> 8;
            g = (256 * Y - 88 * U - 183 * V + 128) >> 8;
            b = (256 * Y + 454 * U + 128) >> 8;
          } else {
            const int32_t c = 298 * (Y - 16);
            r = (c + 409 * V + 128) >> 8;
            g = (c - 100 * U - 208 * V + 128) >> 8;
            b = (c + 516 * U + 128) >> 8;
          }
          out[x] = Pack(Clamp8(r), Clamp8(g), Clamp8(b), is565);
        }
        break;
      }
      case PixelKind::Gray8: {
        const uint8_t* yp = row(d->comp[0].plane, y) + d->comp[0].offset;
        const int ys = d->comp[0].step;
        for (int32_t x = 0; x < w; ++x) out[x] = Pack(yp[x * ys], yp[x * ys], yp[x * ys], is565);
        break;
      }
      case PixelKind::Palette: {
        const uint8_t* index = row(0, y);
        const auto* palette = reinterpret_cast<const uint32_t*>(f->data[1]);
        for (int32_t x = 0; x < w; ++x) {
          // Entries hold red in bits 16..23, green in 8..15 and blue in 0..7.
          const uint32_t c = palette[index[x]];
          out[x] = Pack((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, is565);
        }
        break;
      }
      case PixelKind::Rgb565:
      case PixelKind::Rgb555: {
        const uint8_t* in = row(0, y);
        for (int32_t x = 0; x < w; ++x) {
          // Each pixel is two bytes read low byte first, widened to 8 bits per component and then
          // repacked in the display's layout.
          const uint32_t v = in[x * 2] | (in[x * 2 + 1] << 8);
          int32_t r, g, b;
          if (kind == PixelKind::Rgb565) {
            r = ((v >> 11) & 31) << 3;
            g = ((v >> 5) & 63) << 2;
            b = (v & 31) << 3;
          } else {
            r = ((v >> 10) & 31) << 3;
            g = ((v >> 5) & 31) << 3;
            b = (v & 31) << 3;
          }
          out[x] = Pack(r, g, b, is565);
        }
        break;
      }
      case PixelKind::None:
        return;
    }
  }
}

// Builds the movie, opens its picture stream and, when asked, decodes its sound; only a movie
// whose video opened is handed out, and the caller then owns it.
MovieResult Open(const MovieSource& source, bool withSound, MovieCodec** out) {
  *out = nullptr;
  // Silences the libraries' logging for the whole process.
  av_log_set_level(AV_LOG_QUIET);
  // A memory source needs both bytes and a nonzero size.
  if (source.path == nullptr && (source.bytes == nullptr || source.size == 0)) return kMovieBadFile;
  try {
    auto movie = std::make_unique<FfmpegMovie>();
    if (MovieResult r = movie->OpenVideo(source); r != kMovieOk) return r;
    if (withSound) movie->OpenSound(source);
    *out = movie.release();
  } catch (const std::bad_alloc&) {
    return kMovieOutOfMemory;
  }
  return kMovieOk;
}

// The table the entry returns; its version lets the loader check that both sides were built from
// the same header.
constexpr MovieModuleApi kApi{kMovieModuleVersion, &Open};

}  // namespace

}  // namespace plat

extern "C" __attribute__((visibility("default"))) const plat::MovieModuleApi* PelumiaMovieModule() {
  return &plat::kApi;
}
