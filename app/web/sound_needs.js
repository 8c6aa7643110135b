// What SDL's sound needs of emscripten's own JavaScript library, which emscripten adds only to
// programs built with its SDL2 port: the game calls budaya_sound_needs once so that the linker
// keeps them (app/web/main.cpp).
mergeInto(LibraryManager.library, {
  budaya_sound_needs__deps: ['$autoResumeAudioContext', '$dynCall'],
  budaya_sound_needs: function() {},
});
