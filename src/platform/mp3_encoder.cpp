/*
 * Encodes interleaved 16-bit PCM into an MP3 byte stream with libavcodec's MP3 encoder. EncodeMp3
 * picks a sample format the encoder takes, opens a codec context, then cuts the input into
 * encoder-sized frames, stores each sample in that format, sends the frame and drains ready
 * packets into the output. A final null frame flushes what the encoder still holds. Encoder owns
 * the three libav objects, so each early return releases them.
 */
#include "platform/mp3_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

#include <algorithm>

namespace plat {
namespace {

struct Encoder {
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  ~Encoder() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
  }
};

// Appends every packet ready now. EAGAIN (more input needed) and EOF (fully flushed) both end the
// loop as success; any other negative code is a failure. Unreferencing lets the same packet be
// reused.
bool Drain(Encoder& e, std::vector<uint8_t>& out) {
  for (;;) {
    const int got = avcodec_receive_packet(e.codec, e.packet);
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
    if (got < 0) return false;
    out.insert(out.end(), e.packet->data, e.packet->data + e.packet->size);
    av_packet_unref(e.packet);
  }
}

// 16-bit formats come first so samples go in unchanged, then float. A null list is taken as planar
// 16-bit, and a list with neither gives NONE.
AVSampleFormat PickFormat(const AVCodec* codec) {
  if (codec->sample_fmts == nullptr) return AV_SAMPLE_FMT_S16P;
  for (const AVSampleFormat* f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f) {
    if (*f == AV_SAMPLE_FMT_S16P || *f == AV_SAMPLE_FMT_S16) return *f;
  }
  for (const AVSampleFormat* f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f) {
    if (*f == AV_SAMPLE_FMT_FLTP || *f == AV_SAMPLE_FMT_FLT) return *f;
  }
  return AV_SAMPLE_FMT_NONE;
}

// Planar formats hold one plane per channel indexed by sample; interleaved ones hold all channels
// in plane 0 at index * channels + channel. Floats are scaled so -32768 becomes -1.0. The default
// branch is interleaved float, the only other format PickFormat returns.
void Store(AVFrame* frame, AVSampleFormat format, int channels, int index, int channel, int16_t value) {
  switch (format) {
    case AV_SAMPLE_FMT_S16P:
      reinterpret_cast<int16_t*>(frame->extended_data[channel])[index] = value;
      break;
    case AV_SAMPLE_FMT_S16:
      reinterpret_cast<int16_t*>(frame->extended_data[0])[index * channels + channel] = value;
      break;
    case AV_SAMPLE_FMT_FLTP:
      reinterpret_cast<float*>(frame->extended_data[channel])[index] = value / 32768.0f;
      break;
    default:
      reinterpret_cast<float*>(frame->extended_data[0])[index * channels + channel] = value / 32768.0f;
      break;
  }
}

}  // namespace

bool EncodeMp3(const int16_t* samples, size_t frames, int channels, int sampleRate, int bitRate,
               std::vector<uint8_t>& out, std::string* error) {
  auto fail = [error](const char* why) {
    if (error != nullptr) *error = why;
    return false;
  };
  out.clear();
  if (channels != 1 && channels != 2) return fail("channels must be 1 or 2");
  av_log_set_level(AV_LOG_FATAL);
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP3);
  if (codec == nullptr) return fail("no MP3 encoder in this FFmpeg");
  const AVSampleFormat format = PickFormat(codec);
  if (format == AV_SAMPLE_FMT_NONE) return fail("the MP3 encoder takes no usable sample format");

  Encoder e;
  e.codec = avcodec_alloc_context3(codec);
  if (e.codec == nullptr) return fail("out of memory");
  e.codec->sample_fmt = format;
  e.codec->sample_rate = sampleRate;
  e.codec->bit_rate = bitRate;
  av_channel_layout_default(&e.codec->ch_layout, channels);
  if (avcodec_open2(e.codec, codec, nullptr) < 0) return fail("cannot open the MP3 encoder");
  // A frame_size of 0 means the encoder takes any size; 1152 is one MPEG-1 Layer III frame.
  const int frameSize = e.codec->frame_size > 0 ? e.codec->frame_size : 1152;
  e.frame = av_frame_alloc();
  e.packet = av_packet_alloc();
  if (e.frame == nullptr || e.packet == nullptr) return fail("out of memory");
  e.frame->format = format;
  e.frame->sample_rate = sampleRate;
  e.frame->nb_samples = frameSize;
  if (av_channel_layout_copy(&e.frame->ch_layout, &e.codec->ch_layout) < 0 ||
      av_frame_get_buffer(e.frame, 0) < 0) {
    return fail("out of memory");
  }

  int64_t pts = 0;
  for (size_t start = 0; start < frames; start += static_cast<size_t>(frameSize)) {
    // The encoder may still reference the buffer from the last send; this gives a writable one
    // before it is overwritten.
    if (av_frame_make_writable(e.frame) < 0) return fail("out of memory");
    // With frameSize 1152 and 2500 frames, the starts are 0, 1152 and 2304, and the last count is
    // 196, padded to 1152 with zeros.
    const int count = static_cast<int>(std::min<size_t>(frameSize, frames - start));
    // A short last frame is padded with silence unless the encoder takes it as it is.
    const bool padLast = (codec->capabilities &
                          (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE)) == 0;
    const int filled = padLast ? frameSize : count;
    e.frame->nb_samples = filled;
    for (int i = 0; i < filled; ++i) {
      for (int c = 0; c < channels; ++c) {
        Store(e.frame, format, channels, i, c, i < count ? samples[(start + i) * channels + c] : 0);
      }
    }
    e.frame->pts = pts;
    // Timestamps count samples, padding included.
    pts += filled;
    if (avcodec_send_frame(e.codec, e.frame) < 0) return fail("the MP3 encoder refused a frame");
    if (!Drain(e, out)) return fail("the MP3 encoder failed");
  }
  // The null frame starts draining, so Drain ends on EOF.
  if (avcodec_send_frame(e.codec, nullptr) < 0 || !Drain(e, out)) return fail("the MP3 encoder failed");
  // Empty output is accepted only for empty input.
  return !out.empty() || frames == 0 ? true : fail("the MP3 encoder wrote nothing");
}

}  // namespace plat
