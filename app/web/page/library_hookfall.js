// Runtime helpers that SDL's audio calls from the page but does not ask the linker for: the
// page keeps them by depending on them here (HookfallWebKeepSdlHelpers is called at start).
mergeInto(LibraryManager.library, {
  HookfallWebKeepSdlHelpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  HookfallWebKeepSdlHelpers: function () {},
});
