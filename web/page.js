// The page around the game (built into zorka.js ahead of the game's code):
// the canvas and the screen's text, keys and the touch keypad, the buzzer
// through Web Audio, the recording of the game, and recordings opened to be
// watched. The game calls the methods of Module.page (page_bridge.cpp); its
// one blocking call, wait(), resolves when an event arrives or a deadline
// passes, so nothing runs while the game waits for the player.
(function () {
  'use strict';

  // As PageEvent::Kind in page_bridge.hpp.
  var EVENT_KEY_DOWN = 1, EVENT_KEY_UP = 2, EVENT_CHARACTER = 3, EVENT_SPEED = 4;
  var SESSION_PLAY = 1, SESSION_REPLAY = 2;
  var WIDTH = 640, HEIGHT = 400;

  function $(id) { return document.getElementById(id); }
  // Settings kept across visits, where the browser allows it.
  function recall(name) {
    try { return localStorage.getItem(name); } catch (error) { return null; }
  }
  function remember(name, value) {
    try { localStorage.setItem(name, value); } catch (error) { /* not kept */ }
  }
  var canvas = $('screen');
  var context = canvas.getContext('2d');
  var picture = context.createImageData(WIDTH, HEIGHT);
  var screenText = $('screen-text');
  var statusLine = $('status');
  var downloadLink = $('download');
  var speedChoice = $('speed');
  var stopButton = $('stop');
  var muteButton = $('mute');
  var fileInput = $('open');

  function setStatus(parts) {
    statusLine.textContent = '';
    parts.forEach(function (part) {
      if (typeof part === 'string') {
        statusLine.appendChild(document.createTextNode(part));
      } else {
        var link = document.createElement('a');
        link.href = part.href;
        link.textContent = part.text;
        statusLine.appendChild(link);
      }
    });
  }

  // ?seed=N picks the maze; anything else lets the clock pick.
  function seedInAddress() {
    var text = new URLSearchParams(location.search).get('seed');
    if (text === null) return -1;
    return /^[0-9]{1,3}$/.test(text) && Number(text) <= 255 ? Number(text) : -2;
  }
  var addressSeed = seedInAddress();
  // This page's address with some parameters changed (null drops one).
  function address(changes) {
    var parameters = new URLSearchParams(location.search);
    Object.keys(changes).forEach(function (name) {
      if (changes[name] === null) parameters.delete(name); else parameters.set(name, String(changes[name]));
    });
    var query = parameters.toString();
    return query === '' ? location.pathname : '?' + query;
  }
  // ?lang=en gives the English texts, ?lang=ja the original's.
  var addressLanguage = { ja: 1, en: 2 }[new URLSearchParams(location.search).get('lang')] || 0;

  // --- Sound: the buzzer's design, as the window plays it ------------------
  // A bell is a 60 ms square-wave beep; bells in a row are queued with 40 ms
  // of silence between them, never merged; a tone is steady until changed.
  var BEEP_SECONDS = 0.060, BEEP_GAP_SECONDS = 0.040, LEVEL = 6000 / 32768;
  var MOST_QUEUED_SECONDS = 30, HIGHEST_PITCH = 20000;
  var sound = {
    audio: null,
    volume: null,
    muted: recall('zorka-muted') === '1',
    nextFree: 0,
    toneHz: 0,
    toneNode: null,
    beeps: 0,  // beeps sounded so far
    // Browsers let a page make sound only after the user did something.
    start: function () {
      if (this.audio) {
        if (this.audio.state === 'suspended') this.audio.resume();
        return;
      }
      var AudioContext = window.AudioContext || window.webkitAudioContext;
      if (!AudioContext) return;
      this.audio = new AudioContext();
      this.volume = this.audio.createGain();
      this.volume.gain.value = this.muted ? 0 : LEVEL;
      this.volume.connect(this.audio.destination);
      this.applyTone();
    },
    bell: function (hz) {
      var audio = this.audio;
      if (!audio || this.muted || audio.state === 'closed' || !(hz > 0 && hz < HIGHEST_PITCH)) return;
      var start = Math.max(audio.currentTime, this.nextFree);
      if (start - audio.currentTime > MOST_QUEUED_SECONDS) return;
      var beep = audio.createOscillator();
      beep.type = 'square';
      beep.frequency.value = hz;
      beep.connect(this.volume);
      beep.start(start);
      beep.stop(start + BEEP_SECONDS);
      this.nextFree = start + BEEP_SECONDS + BEEP_GAP_SECONDS;
      this.beeps += 1;
    },
    tone: function (hz) {
      this.toneHz = hz > 0 && hz < HIGHEST_PITCH ? hz : 0;
      this.applyTone();
    },
    applyTone: function () {
      if (!this.audio) return;
      if (this.toneNode) {
        this.toneNode.stop();
        this.toneNode.disconnect();
        this.toneNode = null;
      }
      if (this.toneHz === 0) return;
      this.toneNode = this.audio.createOscillator();
      this.toneNode.type = 'square';
      this.toneNode.frequency.value = this.toneHz;
      this.toneNode.connect(this.volume);
      this.toneNode.start();
    },
    setMuted: function (muted) {
      this.muted = muted;
      remember('zorka-muted', muted ? '1' : '0');
      if (this.volume) this.volume.gain.value = muted ? 0 : LEVEL;
      muteButton.textContent = muted ? 'Sound: off' : 'Sound: on';
      muteButton.setAttribute('aria-pressed', muted ? 'true' : 'false');
    }
  };
  // ?mute=1 silences this visit, whatever the button said before.
  if (new URLSearchParams(location.search).get('mute') === '1') sound.muted = true;
  sound.setMuted(sound.muted);

  // --- What the game sees of the page ---------------------------------------
  var page = {
    events: [],
    wake: null,
    stopWanted: false,
    pending: { kind: SESSION_PLAY },
    sessionReady: null,
    session: null,          // what runs now: {kind, name, bytes}
    waitingForInput: false,  // the game waits for the player and nothing else
    recording: [],
    recordingSeed: -1,
    keysTaken: 0,
    over: null,             // how the last session ended

    show: function (rgba, text) {
      picture.data.set(rgba);
      context.putImageData(picture, 0, 0);
      if (screenText.textContent !== text) screenText.textContent = text;
    },
    bell: function (hz) { sound.bell(hz); },
    tone: function (hz) { sound.tone(hz); },

    wait: function (milliseconds, forInput) {
      var self = this;
      return new Promise(function (resolve) {
        if (self.events.length > 0 || self.stopWanted) {
          resolve();
          return;
        }
        var timer = null;
        self.wake = function () {
          if (timer !== null) clearTimeout(timer);
          self.wake = null;
          self.waitingForInput = false;
          resolve();
        };
        if (milliseconds >= 0) timer = setTimeout(self.wake, milliseconds);
        self.waitingForInput = forInput;
      });
    },
    push: function (event) {
      this.events.push(event);
      if (this.wake) this.wake();
    },
    nextEvent: function () { return this.events.shift() || null; },
    wantsStop: function () { return this.stopWanted; },

    nextSession: function () {
      var self = this;
      this.session = null;
      return new Promise(function (resolve) {
        self.sessionReady = function () {
          self.sessionReady = null;
          self.stopWanted = false;
          self.events = [];
          self.session = self.pending;
          self.pending = null;
          self.over = null;
          begin(self.session);
          resolve(self.session.kind);
        };
        if (self.pending) self.sessionReady();
      });
    },
    // Starts a session now: the running one is asked to end first.
    request: function (session) {
      this.pending = session;
      if (this.sessionReady) {
        this.sessionReady();
      } else {
        this.stopWanted = true;
        if (this.wake) this.wake();
      }
    },

    seed: function () { return addressSeed; },
    language: function () { return addressLanguage; },
    replayBytes: function () { return this.session && this.session.bytes ? this.session.bytes : new Uint8Array(0); },
    replaySpeed: function () { return Number(speedChoice.value) || 1; },

    recordingStart: function (seed) {
      this.recording = [];
      this.recordingSeed = seed;
      this.keysTaken = 0;
      downloadLink.removeAttribute('aria-disabled');
      downloadLink.download = 'zorka-maze-' + seed + '.zrk';
      var note = addressSeed === -2 ? 'The address asks for a maze that does not exist (0 to 255); ' +
        'the clock picked maze ' + seed + '. ' : 'Maze ' + seed + '. ';
      setStatus([note + 'Every key is recorded as you play.']);
    },
    recordingLines: function (text) {
      this.recording.push(text);
      var keys = text.match(/^key /gm);
      if (keys) this.keysTaken += keys.length;
    },
    recordingText: function () { return this.recording.join(''); },

    gameOver: function (seed, finished) {
      this.over = { finished: finished, seed: seed };
      sound.tone(0);
      if (this.pending) return;  // something else starts at once
      setStatus([(finished ? 'The game is over. ' : '') + 'This was maze ' + seed + ': ',
                 { href: address({ seed: seed }), text: 'play maze ' + seed + ' again' }, ' · ',
                 { href: address({ seed: null }), text: 'a new maze' }]);
    },
    replayOver: function (status, message) {
      this.over = { status: status, message: message };
      sound.tone(0);
      stopButton.hidden = true;
      if (this.pending) return;
      var text = message === '' ? 'The recording played to its end.' : 'Replay: ' + message + '.';
      setStatus([text + ' ', { href: location.pathname + location.search, text: 'Play a game' }]);
    },

    // For tests and the curious: where the game stands.
    state: function () {
      return {
        session: this.session ? (this.session.kind === SESSION_PLAY ? 'play' : 'replay') : 'none',
        waitingForInput: this.waitingForInput,
        keysTaken: this.keysTaken,
        beeps: sound.beeps,
        audio: sound.audio ? sound.audio.state : 'not started',
        over: this.over
      };
    }
  };
  Module.page = page;
  // The WebAssembly did not load or stopped: say so.
  Module.onAbort = function (what) { setStatus(['The game could not go on (' + what + ').']); };
  if (location.protocol === 'file:') {
    setStatus(['Browsers load the game only from a web server: try make serve-web, or any static host.']);
  }

  function begin(session) {
    if (session.kind === SESSION_REPLAY) {
      stopButton.hidden = false;
      setStatus(['Watching ' + session.name + '… (keys typed now are not the game\'s; q stops it)']);
    }
  }

  function stopReplay() {
    if (!page.session || page.session.kind !== SESSION_REPLAY) return;
    page.stopWanted = true;
    if (page.wake) page.wake();
  }

  // --- Keys ------------------------------------------------------------------
  var held = {};  // KeyboardEvent.code -> true while down

  function gameHasFocus() {
    var active = document.activeElement;
    return active === null || active === document.body || active === canvas;
  }

  // The character a key types, as the PC-98 keyboard would. The keypad and
  // the arrows type what the game's shared key table says, whatever Num Lock
  // says: the game adds those from the key's code.
  var NAMED = { Enter: 13, Backspace: 8, Escape: 27 };
  function typedCharacter(event) {
    if (event.ctrlKey || event.metaKey || event.altKey) return -1;
    if (event.key in NAMED) return NAMED[event.key];
    if (event.key.length === 1) {
      var code = event.key.charCodeAt(0);
      if (code >= 0x20 && code < 0x7f) return code;
    }
    return -1;
  }

  // Keys the browser keeps: its shortcuts, the function keys, Tab to move on.
  function browserKeeps(event) {
    return event.ctrlKey || event.metaKey || /^F[0-9]+$/.test(event.key) || event.key === 'Tab';
  }

  function keyDown(code, ch) {
    sound.start();
    held[code] = true;
    page.push({ kind: EVENT_KEY_DOWN, code: code });
    if (ch >= 0) page.push({ kind: EVENT_CHARACTER, ch: ch });
  }
  function keyUp(code) {
    if (!held[code]) return;
    delete held[code];
    page.push({ kind: EVENT_KEY_UP, code: code });
  }
  function releaseAll() { Object.keys(held).forEach(keyUp); }

  window.addEventListener('keydown', function (event) {
    if (!gameHasFocus() || event.isComposing) return;
    if (!browserKeeps(event)) event.preventDefault();
    keyDown(event.code, typedCharacter(event));
  });
  window.addEventListener('keyup', function (event) {
    if (event.isComposing) return;
    if (gameHasFocus() && !browserKeeps(event)) event.preventDefault();
    keyUp(event.code);
  });
  // A key let go while the page had no focus never reports its release.
  window.addEventListener('blur', releaseAll);
  document.addEventListener('visibilitychange', function () { if (document.hidden) releaseAll(); });

  // The touch keypad, on touch screens: a touch held is a key held.
  var touchScreen = window.matchMedia('(any-pointer: coarse)').matches || navigator.maxTouchPoints > 0;
  if (touchScreen) document.body.classList.add('touch');
  Array.prototype.forEach.call(document.querySelectorAll('#keypad button'), function (button) {
    var code = button.dataset.code, ch = Number(button.dataset.ch);
    function press(event) {
      event.preventDefault();
      if (button.classList.contains('held')) return;
      if (event.pointerId !== undefined && button.setPointerCapture) button.setPointerCapture(event.pointerId);
      button.classList.add('held');
      keyDown(code, ch);
    }
    function release(event) {
      event.preventDefault();
      if (!button.classList.contains('held')) return;
      button.classList.remove('held');
      keyUp(code);
    }
    button.addEventListener('pointerdown', press);
    button.addEventListener('pointerup', release);
    button.addEventListener('pointercancel', release);
    button.addEventListener('lostpointercapture', release);
    button.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  });

  // --- The canvas, scaled by whole device pixels ------------------------------
  // The largest whole number of device pixels per dot that fits; on a dense
  // screen (a phone) where that would leave much room unused, the screen
  // fills the room instead, its dots too small there to look uneven.
  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var landscapeKeypad = touchScreen && window.innerWidth > window.innerHeight;
    document.body.classList.toggle('keypad-beside', landscapeKeypad);
    var roomWidth = document.documentElement.clientWidth - 16 - (landscapeKeypad ? $('keypad').offsetWidth + 12 : 0);
    var roomHeight = touchScreen && !landscapeKeypad ? Infinity : window.innerHeight - (touchScreen ? 50 : 110);
    var room = Math.max(160, Math.min(roomWidth, roomHeight * WIDTH / HEIGHT));
    var fill = room * ratio / WIDTH;
    var scale = Math.floor(fill);
    var cssWidth = scale >= 1 && (ratio < 2 || scale / fill >= 0.75) ? WIDTH * scale / ratio : room;
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = (cssWidth * HEIGHT / WIDTH) + 'px';
  }
  window.addEventListener('resize', fit);
  fit();
  canvas.focus();
  // Clicking a control gives the keys back to the game afterwards.
  Array.prototype.forEach.call(document.querySelectorAll('#bar button, #bar select, #download, summary'), function (control) {
    control.addEventListener(control.tagName === 'SELECT' ? 'change' : 'click', function () {
      setTimeout(function () { canvas.focus(); }, 0);
    });
  });
  document.addEventListener('pointerdown', function () { sound.start(); });

  muteButton.addEventListener('click', function () {
    sound.start();
    sound.setMuted(!sound.muted);
  });

  var languageLink = $('language');
  languageLink.textContent = addressLanguage === 2 ? '日本語 (the original)' : 'English texts';
  languageLink.href = address({ lang: addressLanguage === 2 ? 'ja' : 'en' });

  // --- Recordings -------------------------------------------------------------
  var downloadUrl = null;
  downloadLink.addEventListener('click', function () {
    if (page.recording.length === 0) return;
    if (downloadUrl) URL.revokeObjectURL(downloadUrl);
    downloadUrl = URL.createObjectURL(new Blob([page.recordingText()], { type: 'text/plain' }));
    downloadLink.href = downloadUrl;
  });

  function watch(file) {
    if (!file) return;
    file.arrayBuffer().then(function (buffer) {
      releaseAll();
      page.request({ kind: SESSION_REPLAY, name: file.name, bytes: new Uint8Array(buffer) });
      canvas.focus();
    });
  }
  fileInput.addEventListener('change', function () {
    watch(fileInput.files[0]);
    fileInput.value = '';
  });
  speedChoice.addEventListener('change', function () {
    if (page.session && page.session.kind === SESSION_REPLAY) page.push({ kind: EVENT_SPEED, speed: page.replaySpeed() });
  });
  stopButton.addEventListener('click', stopReplay);
  document.addEventListener('dragover', function (event) {
    event.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', function () { document.body.classList.remove('dragging'); });
  document.addEventListener('drop', function (event) {
    event.preventDefault();
    document.body.classList.remove('dragging');
    if (event.dataTransfer && event.dataTransfer.files.length > 0) watch(event.dataTransfer.files[0]);
  });

  // The how-to-play stays folded once folded.
  var howto = $('howto');
  if (recall('zorka-howto') === 'closed') howto.open = false;
  howto.addEventListener('toggle', function () { remember('zorka-howto', howto.open ? 'open' : 'closed'); });
})();
