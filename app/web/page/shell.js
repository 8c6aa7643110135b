// The page around the game: what it passes the game from its address, and what a phone's
// browser asks of a page (sound and full screen only after a touch, Back as a step in history).
// The page stores nothing in the browser and fetches nothing but its own files.
"use strict";

(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById("canvas");
  const message = document.getElementById("message");

  // Addresses the tests use: ?seed=N, ?pace=manual (the game plays only when asked, in steps of
  // 1/60 s), ?voice-seconds=S (every voice lasts S seconds), ?fullscreen=no.
  const args = ["--width", String(Math.max(1, Math.round(window.innerWidth))),
                "--height", String(Math.max(1, Math.round(window.innerHeight)))];
  for (const name of ["seed", "pace", "voice-seconds"])
    if (params.has(name)) args.push("--" + name, params.get(name));

  function show(text) {
    message.textContent = text;
    message.classList.toggle("hidden", !text);
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: (line) => console.log(line),
    printErr: (line) => console.warn(line),
    setStatus: () => {},
    onGameQuit: () => show("Sampai jumpa!"),
    onAbort: (what) => show("Maaf, permainan berhenti. (" + what + ")"),
  };
  // The first frame takes the loading line away.
  const waitForFrame = () => {
    if (Module.frameStats && Module.frameStats.count > 0) show("");
    else requestAnimationFrame(waitForFrame);
  };
  requestAnimationFrame(waitForFrame);

  // The browser's Back is the game's Back key: the page keeps one step of its own in the
  // history, and a step back past it is handed to the game and put back. Browsers count only
  // steps made after a touch, so it is made on the first one.
  let stepMade = false;
  function makeStep() {
    if (stepMade) return;
    stepMade = true;
    history.pushState({ budaya: true }, "");
  }
  window.addEventListener("popstate", () => {
    if (!stepMade) return;
    Module.backSteps = (Module.backSteps || 0) + 1;
    if (Module._budaya_back) Module._budaya_back();
    history.pushState({ budaya: true }, "");
  });

  // Sound may start only after a touch, and full screen may only be asked for then: both happen
  // on the first one (and sound again after any touch, should the browser have suspended it).
  function resumeSound() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === "suspended") context.resume();
  }
  function askFullScreen() {
    if (params.get("fullscreen") === "no" || document.fullscreenElement) return;
    const page = document.documentElement;
    const request = page.requestFullscreen || page.webkitRequestFullscreen;
    if (!request) return;
    Promise.resolve(request.call(page, { navigationUI: "hide" }))
      .then(() => screen.orientation && screen.orientation.lock &&
                  screen.orientation.lock("landscape"))
      .catch(() => {});  // a browser that says no keeps the page as it is
  }
  let touched = false;
  function firstTouch() {
    resumeSound();
    makeStep();
    if (touched) return;
    touched = true;
    askFullScreen();
  }
  for (const type of ["touchend", "mouseup", "keydown"])
    window.addEventListener(type, firstTouch, { capture: true, passive: true });
})();
