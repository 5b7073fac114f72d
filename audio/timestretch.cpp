/*
 * Feeds float frames through SoundTouch to change their speed but not their pitch. Configure comes
 * first, since it sets the channel count by which Put and Take measure frames. Flush after the
 * last Put brings out the remainder for Take to collect.
 */
#include "audio/timestretch.h"

#include <soundtouch/SoundTouch.h>

namespace qv {

static_assert(sizeof(soundtouch::SAMPLETYPE) == sizeof(float), "the library is built for float samples");

struct TimeStretcher::Impl {
    soundtouch::SoundTouch st;
    int channels = 1;
};

TimeStretcher::TimeStretcher() : impl_(std::make_unique<Impl>()) {}

TimeStretcher::~TimeStretcher() = default;

void TimeStretcher::Configure(int channels, int rate, double tempo) {
    impl_->channels = channels < 1 ? 1 : channels;
    // Samples left from an earlier configuration are dropped before the channels and rate change.
    impl_->st.clear();
    impl_->st.setChannels(static_cast<unsigned>(impl_->channels));
    impl_->st.setSampleRate(static_cast<unsigned>(rate > 0 ? rate : 8000));
    // Short sequences and a narrow seek window suit speech (fewer echoes on syllables);
    // the quick seek keeps the cost low enough to run beside everything else.
    impl_->st.setSetting(SETTING_SEQUENCE_MS, 40);
    impl_->st.setSetting(SETTING_SEEKWINDOW_MS, 15);
    impl_->st.setSetting(SETTING_OVERLAP_MS, 8);
    impl_->st.setSetting(SETTING_USE_QUICKSEEK, 1);
    impl_->st.setTempo(tempo);
    impl_->st.setPitch(1.0);
    // Only the tempo departs from normal; changing the rate would shift the pitch as well.
    impl_->st.setRate(1.0);
}

void TimeStretcher::Clear() { impl_->st.clear(); }

void TimeStretcher::Put(const float* frames, int64_t count) {
    // A negative count would become a huge number in the unsigned cast.
    if (count > 0) impl_->st.putSamples(frames, static_cast<unsigned>(count));
}

int64_t TimeStretcher::Take(float* out, int64_t max) {
    if (max <= 0) return 0;
    return impl_->st.receiveSamples(out, static_cast<unsigned>(max));
}

void TimeStretcher::Flush() { impl_->st.flush(); }

int64_t TimeStretcher::Available() const { return impl_->st.numSamples(); }

}  // namespace qv
