#include "platform/mp3_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/files.h"

namespace plat {

struct Mp3Decoder::State {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwrContext* resampler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  bool inputDone = false;    // the demuxer has no more packets (flush sent)
  bool decoderDone = false;  // the decoder has given its last frame
  bool finished = false;     // the resampler has been drained too
  std::vector<int16_t> pending;  // converted frames not yet handed out
  size_t pendingPos = 0;         // in samples

  ~State() {
    swr_free(&resampler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }

  bool InitResampler() {
    swr_free(&resampler);
    AVChannelLayout in{};
    if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || codec->ch_layout.nb_channels <= 0) {
      if (codec->ch_layout.nb_channels <= 0) return false;
      av_channel_layout_default(&in, codec->ch_layout.nb_channels);
    } else if (av_channel_layout_copy(&in, &codec->ch_layout) < 0) {
      return false;
    }
    AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
    const int result = swr_alloc_set_opts2(&resampler, &out, AV_SAMPLE_FMT_S16, kMixRate, &in,
                                           codec->sample_fmt, codec->sample_rate, 0, nullptr);
    const bool mono = in.nb_channels == 1;
    av_channel_layout_uninit(&in);
    if (result < 0 || resampler == nullptr) return false;
    // Mono goes to both channels at its own level, not 3 dB down.
    static const double kMonoToStereo[2] = {1.0, 1.0};
    if (mono && swr_set_matrix(resampler, kMonoToStereo, 1) < 0) return false;
    return swr_init(resampler) >= 0;
  }

  // Converts one decoded frame (or, with null, what the resampler still holds).
  bool Convert(const AVFrame* input) {
    const int inSamples = input != nullptr ? input->nb_samples : 0;
    const int capacity = swr_get_out_samples(resampler, inSamples);
    if (capacity <= 0) return true;
    const size_t base = pending.size();
    pending.resize(base + static_cast<size_t>(capacity) * kMixChannels);
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(pending.data() + base)};
    const int made = swr_convert(resampler, out, capacity,
                                 input != nullptr ? const_cast<const uint8_t**>(input->extended_data) : nullptr,
                                 inSamples);
    pending.resize(base + static_cast<size_t>(std::max(made, 0)) * kMixChannels);
    return made >= 0;
  }

  // Decodes until some frames are pending or the track is over.
  void Refill() {
    if (pendingPos >= pending.size()) {
      pending.clear();
      pendingPos = 0;
    }
    while (pending.size() == pendingPos && !finished) {
      const int got = avcodec_receive_frame(codec, frame);
      if (got == 0) {
        const bool ok = Convert(frame);
        av_frame_unref(frame);
        if (!ok) finished = true;
        continue;
      }
      if (got == AVERROR_EOF || decoderDone) {
        decoderDone = true;
        Convert(nullptr);
        finished = true;
        continue;
      }
      if (got != AVERROR(EAGAIN)) {  // a broken stream ends the track
        finished = true;
        continue;
      }
      if (inputDone) {
        decoderDone = true;
        continue;
      }
      // The decoder wants input.
      for (;;) {
        const int read = av_read_frame(format, packet);
        if (read < 0) {
          avcodec_send_packet(codec, nullptr);
          inputDone = true;
          break;
        }
        if (packet->stream_index == stream) {
          const int sent = avcodec_send_packet(codec, packet);
          av_packet_unref(packet);
          if (sent < 0 && sent != AVERROR(EAGAIN)) continue;  // skip a damaged packet
          break;
        }
        av_packet_unref(packet);
      }
    }
  }
};

Mp3Decoder::Mp3Decoder(std::unique_ptr<State> state) : state_(std::move(state)) {}
Mp3Decoder::~Mp3Decoder() = default;

std::unique_ptr<Mp3Decoder> Mp3Decoder::Open(std::string_view gamePath, std::string* error) {
  auto fail = [error](const char* why) -> std::unique_ptr<Mp3Decoder> {
    if (error != nullptr) *error = why;
    return nullptr;
  };
  av_log_set_level(AV_LOG_FATAL);
  const std::string path = ResolvePath(gamePath);
  auto state = std::make_unique<State>();
  if (avformat_open_input(&state->format, path.c_str(), nullptr, nullptr) < 0) {
    return fail("cannot open the file");
  }
  if (avformat_find_stream_info(state->format, nullptr) < 0) return fail("no stream information");
  const AVCodec* decoder = nullptr;
  state->stream = av_find_best_stream(state->format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (state->stream < 0 || decoder == nullptr) return fail("no audio stream");
  state->codec = avcodec_alloc_context3(decoder);
  if (state->codec == nullptr) return fail("out of memory");
  if (avcodec_parameters_to_context(state->codec, state->format->streams[state->stream]->codecpar) < 0 ||
      avcodec_open2(state->codec, decoder, nullptr) < 0) {
    return fail("cannot open the decoder");
  }
  if (state->codec->sample_rate <= 0 || !state->InitResampler()) return fail("unsupported audio format");
  state->packet = av_packet_alloc();
  state->frame = av_frame_alloc();
  if (state->packet == nullptr || state->frame == nullptr) return fail("out of memory");
  return std::unique_ptr<Mp3Decoder>(new Mp3Decoder(std::move(state)));
}

size_t Mp3Decoder::Read(int16_t* out, size_t frames) {
  State& s = *state_;
  size_t done = 0;
  while (done < frames) {
    s.Refill();
    const size_t available = (s.pending.size() - s.pendingPos) / kMixChannels;
    if (available == 0) break;
    const size_t take = std::min(available, frames - done);
    std::memcpy(out + done * kMixChannels, s.pending.data() + s.pendingPos,
                take * kMixChannels * sizeof(int16_t));
    s.pendingPos += take * kMixChannels;
    done += take;
  }
  return done;
}

bool Mp3Decoder::Rewind() {
  State& s = *state_;
  if (av_seek_frame(s.format, s.stream, 0, AVSEEK_FLAG_BACKWARD) < 0 &&
      avformat_seek_file(s.format, -1, INT64_MIN, 0, INT64_MAX, 0) < 0) {
    return false;
  }
  avcodec_flush_buffers(s.codec);
  if (!s.InitResampler()) return false;
  s.pending.clear();
  s.pendingPos = 0;
  s.inputDone = false;
  s.decoderDone = false;
  s.finished = false;
  return true;
}

bool DecodeMp3File(std::string_view gamePath, std::vector<int16_t>& stereo, std::string* error) {
  stereo.clear();
  auto decoder = Mp3Decoder::Open(gamePath, error);
  if (!decoder) return false;
  int16_t buffer[4096 * kMixChannels];
  for (;;) {
    const size_t got = decoder->Read(buffer, 4096);
    if (got == 0) break;
    stereo.insert(stereo.end(), buffer, buffer + got * kMixChannels);
  }
  return true;
}

}  // namespace plat
