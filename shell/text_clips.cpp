/*
 * Both registry names are served by one clip class that differs just in two touch flags. Each
 * factory call makes a fresh clip, which replaces its state 1 script while it is being
 * constructed.
 */
#include "shell/text_clips.h"

#include "runtime/display/context.h"

namespace qm::shell {

namespace {

class LocalizedClip : public Clip {
 public:
  LocalizedClip(bool ownInput, bool childInput) : ownInput_(ownInput), childInput_(childInput) {}

  void onConstructed() override {
    // In place of the first state's own script, which runs when the clip is made.
    bindScript(1, [this] {
      stop();
      DisplayContext* ctx = context();
      const std::string language = ctx && ctx->language ? ctx->language() : "english";
      int shown = stateOf(language);
      // A language with no labelled state falls back to "english"; if that is missing too, the
      // clip stays stopped.
      if (!shown) shown = stateOf("english");
      if (shown) gotoAndStop(shown);
      setInputEnabled(ownInput_);
      setChildInputEnabled(childInput_);
    });
  }

 private:
  bool ownInput_, childInput_;
};

}  // namespace

void registerTextClips(BehaviourRegistry& registry) {
  registry.add("LocalizedTouchText", [] { return std::make_shared<LocalizedClip>(true, true); });
  registry.add("LocalizedHolder", [] { return std::make_shared<LocalizedClip>(false, true); });
}

}  // namespace qm::shell
