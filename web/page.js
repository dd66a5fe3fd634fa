// The page around the game (built into zorka.js ahead of the game's code):
// the canvas and the screen's text, keys and the touch keypad, the buzzer
// through Web Audio, the recording of the game (kept in the browser after
// every key), recordings and links opened to be watched or played on, and
// the page's controls. The game calls the methods of Module.page
// (page_bridge.cpp); its one blocking call, wait(), resolves when an event
// arrives or a deadline passes, so nothing runs while the game waits.
(function () {
  'use strict';

  // As PageEvent::Kind in page_bridge.hpp.
  var EVENT_KEY_DOWN = 1, EVENT_KEY_UP = 2, EVENT_CHARACTER = 3, EVENT_SPEED = 4;
  var EVENT_PAUSE = 5, EVENT_STEP = 6, EVENT_SKIP = 7;
  // As Session in page_bridge.hpp, counted from 1.
  var SESSION_PLAY = 1, SESSION_REPLAY = 2, SESSION_RESUME = 3;
  var SESSION_NAMES = { 1: 'play', 2: 'replay', 3: 'resume' };
  var WIDTH = 640, HEIGHT = 400;
  var SAVED_GAME = 'zorka-game';
  var LOG_ENTRIES = 200;  // the message log keeps this many lines

  function $(id) { return document.getElementById(id); }
  // Settings kept across visits, where the browser allows it.
  function recall(name) {
    try { return localStorage.getItem(name); } catch (error) { return null; }
  }
  function remember(name, value) {
    try {
      if (value === null) localStorage.removeItem(name); else localStorage.setItem(name, value);
      return true;
    } catch (error) {
      return false;  // storage full or turned off: not kept
    }
  }
  var root = document.documentElement;
  var canvas = $('screen');
  var context = canvas.getContext('2d');
  var picture = context.createImageData(WIDTH, HEIGHT);
  var screenText = $('screen-text');
  var screenLog = $('screen-log');
  var statusLine = $('status');
  var downloadLink = $('download');
  var speedChoice = $('speed');
  var muteButton = $('mute');
  var fileInput = $('open');
  var continueButton = $('continue');
  var shareBox = $('share');
  var progressBar = $('progress');
  var progressText = $('progress-text');
  var replayButtons = { pause: $('pause'), step: $('step'), skip: $('skip'), stop: $('stop') };
  var playOnButton = $('play-on');

  // A status line of text and links ({href, text}) and buttons ({action, text}).
  function setStatus(parts) {
    statusLine.textContent = '';
    parts.forEach(function (part) {
      if (typeof part === 'string') {
        statusLine.appendChild(document.createTextNode(part));
      } else if (part.href !== undefined) {
        var link = document.createElement('a');
        link.href = part.href;
        link.textContent = part.text;
        statusLine.appendChild(link);
      }
    });
  }

  var query = new URLSearchParams(location.search);
  // ?seed=N picks the maze; anything else lets the clock pick.
  function seedInAddress() {
    var text = query.get('seed');
    if (text === null) return -1;
    return /^[0-9]{1,3}$/.test(text) && Number(text) <= 255 ? Number(text) : -2;
  }
  var addressSeed = seedInAddress();
  // This page's address with some parameters changed (null drops one), no fragment.
  function address(changes) {
    var parameters = new URLSearchParams(location.search);
    Object.keys(changes).forEach(function (name) {
      if (changes[name] === null) parameters.delete(name); else parameters.set(name, String(changes[name]));
    });
    var text = parameters.toString();
    return text === '' ? location.pathname : '?' + text;
  }
  // ?lang=en gives the English texts, ?lang=ja the original's.
  var addressLanguage = { ja: 1, en: 2 }[query.get('lang')] || 0;

  // --- Recordings as text, and games as links -------------------------------
  // A recording's seed, language and key bytes, read leniently: the game's
  // own reader checks it properly when it is played.
  function recordingFacts(text) {
    var seed = /^seed ([0-9]+)$/m.exec(text);
    var keys = [];
    var pattern = /^key ([0-9a-f]{2})\b/gm, found;
    while ((found = pattern.exec(text)) !== null) keys.push(parseInt(found[1], 16));
    return { seed: seed ? Number(seed[1]) : -1, english: /^lang en$/m.test(text), keys: keys };
  }
  function recordingFromFacts(facts) {
    var lines = ['zorka recording 1', 'seed ' + facts.seed];
    if (facts.english) lines.push('lang en');
    facts.keys.forEach(function (key) { lines.push('key ' + (key < 16 ? '0' : '') + key.toString(16)); });
    return lines.join('\n') + '\n';
  }
  // The fragment of a game's link: #game= and, in base64url, a format byte
  // (1), the seed, the language (0 the original's, 1 English) and the keys.
  var LINK_FORMAT = 1;
  function linkFragment(facts) {
    var bytes = [LINK_FORMAT, facts.seed, facts.english ? 1 : 0].concat(facts.keys);
    var binary = String.fromCharCode.apply(null, bytes);
    return '#game=' + btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  // The game a fragment holds, or {error} saying in one line what is wrong.
  function gameInFragment(hash) {
    var found = /^#game=([A-Za-z0-9_-]*)$/.exec(hash);
    if (!found) return { error: 'it is not a zorka game link (it should end in #game= and letters)' };
    var binary;
    try {
      binary = atob(found[1].replace(/-/g, '+').replace(/_/g, '/'));
    } catch (error) {
      return { error: 'its game is cut off or mistyped' };
    }
    if (binary.length < 3 || binary.charCodeAt(0) !== LINK_FORMAT) {
      return { error: 'its game is cut off, or from another version of zorka' };
    }
    var language = binary.charCodeAt(2);
    if (language > 1) return { error: 'it names texts this version does not have' };
    var keys = [];
    for (var i = 3; i < binary.length; i += 1) keys.push(binary.charCodeAt(i));
    return { seed: binary.charCodeAt(1), english: language === 1, keys: keys };
  }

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
    // `keep`: the player chose it, so later visits start the same way.
    setMuted: function (muted, keep) {
      this.muted = muted;
      if (keep) remember('zorka-muted', muted ? '1' : '0');
      if (this.volume) this.volume.gain.value = muted ? 0 : LEVEL;
      muteButton.textContent = muted ? 'Sound: off' : 'Sound: on';
      muteButton.setAttribute('aria-pressed', muted ? 'true' : 'false');
    }
  };
  // ?mute=1 silences this visit, whatever the button said before, and
  // leaves what later visits do as it was.
  sound.setMuted(query.get('mute') === '1' || sound.muted, false);

  // --- The screen's text: the full copy, and a log of what is new -----------
  var shownRows = [];
  var logQuiet = false;  // while a replay runs to its end at once
  function showText(text) {
    if (screenText.textContent === text) return;
    screenText.textContent = text;
    var rows = text.split('\n').map(function (row) { return row.replace(/[\s\u3000]+$/, ''); });
    if (!logQuiet) {
      var before = new Set(shownRows);
      rows.forEach(function (row) {
        if (row.trim() === '' || before.has(row)) return;
        var entry = document.createElement('p');
        entry.textContent = row;
        screenLog.appendChild(entry);
      });
      while (screenLog.childNodes.length > LOG_ENTRIES) screenLog.removeChild(screenLog.firstChild);
    }
    shownRows = rows;
  }
  // The texts' language, for screen readers: lang="ja" for the original's.
  function setScreenLanguage(english) {
    var code = english ? 'en' : 'ja';
    screenText.lang = code;
    screenLog.lang = code;
  }

  // --- What the game sees of the page ---------------------------------------
  var page = {
    events: [],
    wake: null,
    stopWanted: false,
    pending: null,
    sessionReady: null,
    session: null,          // what runs now: {kind, name, bytes, facts}
    waitingForInput: false,  // the game waits for the player and nothing else
    recording: [],
    recordingSeed: -1,
    keysTaken: 0,
    over: null,             // how the last session ended
    overAt: 0,
    replay: { keys: 0, total: 0, paused: false, skipping: false },

    showPicture: function (rgba) {
      picture.data.set(rgba);
      context.putImageData(picture, 0, 0);
      settleAfterThisFrame();
    },
    showText: showText,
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
      releaseAll();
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
    replayProgress: function (keys) {
      this.replay.keys = keys;
      showProgress();
    },

    recordingStart: function (seed) {
      this.recording = [];
      this.recordingSeed = seed;
      this.keysTaken = 0;
      downloadLink.removeAttribute('aria-disabled');
      downloadLink.download = 'zorka-maze-' + seed + '.zrk';
      $('maze-link').href = address({ seed: seed });
      if (this.session && this.session.kind === SESSION_RESUME) {
        setStatus(['Maze ' + seed + ': the game goes on where it stopped. Every key is recorded and kept.']);
        return;
      }
      var note = addressSeed === -2 ? 'The address asks for a maze that does not exist (0 to 255); ' +
        'the clock picked maze ' + seed + '. ' : 'Maze ' + seed + '. ';
      var saved = savedGame();
      setStatus([note + (saved ? 'A saved game of ' + saved.keys.length + ' keys on maze ' + saved.seed +
        ' waits: "Continue" plays it on; typing here starts this one in its place.'
        : 'Every key is recorded, and the game is kept in this browser as you play.')]);
    },
    recordingLines: function (text) {
      this.recording.push(text);
      var keys = text.match(/^key /gm);
      if (keys) this.keysTaken += keys.length;
      // Kept once the game has taken a key: a game not yet begun replaces no saved one.
      if (this.keysTaken > 0) {
        remember(SAVED_GAME, this.recordingText());
        root.classList.add('saved');
      }
    },
    recordingText: function () { return this.recording.join(''); },

    gameOver: function (seed, finished) {
      this.over = { finished: finished, seed: seed };
      this.overAt = Date.now();
      sound.tone(0);
      // A game played to its end is not one to continue.
      if (finished && this.keysTaken > 0) {
        remember(SAVED_GAME, null);
        root.classList.remove('saved');
      }
      if (this.pending) return;  // something else starts at once
      setStatus([(finished ? 'The game is over. ' : '') + 'This was maze ' + seed + ': ',
                 { href: address({ seed: seed }), text: 'play maze ' + seed + ' again' }, ' · ',
                 { href: address({ seed: null }), text: 'a new maze' },
                 ' · or RETURN or SPACE for a new game.']);
    },
    replayOver: function (status, message) {
      this.over = { status: status, message: message };
      this.overAt = Date.now();
      sound.tone(0);
      logQuiet = false;
      this.replay.paused = false;
      this.replay.skipping = false;
      showProgress();
      if (this.pending) return;
      var session = this.session || {};
      var text;
      if (session.kind === SESSION_RESUME) {
        text = 'The game could not go on from ' + session.name + ': ' + message + '.';
      } else if (message === '') {
        text = 'The recording played to its end.';
      } else {
        text = 'Replay of ' + session.name + ': ' + message + '.';
      }
      setStatus([text + ' ', { href: address({}), text: 'Play a game' }]);
    },

    // For tests and the curious: where the game stands.
    state: function () {
      return {
        session: this.session ? SESSION_NAMES[this.session.kind] : 'none',
        waitingForInput: this.waitingForInput,
        keysTaken: this.keysTaken,
        replayKeys: this.replay.keys,
        replayTotal: this.replay.total,
        paused: this.replay.paused,
        beeps: sound.beeps,
        audio: sound.audio ? sound.audio.state : 'not started',
        over: this.over
      };
    }
  };
  Module.page = page;
  // The rest of the page is laid out once the frame with the game's first
  // picture has been drawn (see "settling" in index.html).
  var settled = false, settleQueued = false;
  function settle() {
    if (settled) return;
    settled = true;
    if (window.zorkaSettle) window.zorkaSettle();
  }
  function settleAfterThisFrame() {
    if (settled || settleQueued) return;
    settleQueued = true;
    requestAnimationFrame(function () { setTimeout(settle, 0); });
  }
  // The WebAssembly did not load or stopped: say so in plain words.
  Module.onAbort = function () {
    settle();
    setStatus([typeof WebAssembly === 'undefined'
      ? 'This browser cannot run the game: it needs WebAssembly (any browser from 2018 on has it).'
      : 'The game stopped: its files did not load whole, or the browser ran out of memory. Reload the page to try again.']);
  };
  // The WebAssembly that the page's first script began to compile.
  if (window.zorkaWasm) {
    Module.instantiateWasm = function (imports, receive) {
      window.zorkaWasm.then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
      }).catch(function () { Module.onAbort(); });
      return {};  // the exports come through receive
    };
  }
  // A file that never arrived (the loader does not always call onAbort then).
  var started = false;
  window.addEventListener('unhandledrejection', function () { if (!started) Module.onAbort(); });
  Module.onRuntimeInitialized = function () { started = true; };
  if (location.protocol === 'file:') {
    setStatus(['Browsers load the game only from a web server: try make serve-web, or any static host.']);
  }

  // A game whose recording would be lost or cut short by starting something else.
  function gameInProgress() {
    var session = page.session;
    return !!session && session.kind !== SESSION_REPLAY && page.over === null && page.keysTaken > 0;
  }
  // Asks before a control ends a game in progress (it stays saved).
  function mayLeaveGame() {
    if (!gameInProgress()) return true;
    return window.confirm('Leave the game in progress? It stays saved in this browser: ' +
      '"Continue the saved game" brings it back.');
  }
  var leaving = false;  // the player already agreed to leave the page
  window.addEventListener('beforeunload', function (event) {
    if (leaving || !gameInProgress()) return;
    event.preventDefault();
    event.returnValue = '';
  });

  function savedGame() {
    var text = recall(SAVED_GAME);
    if (!text) return null;
    var facts = recordingFacts(text);
    return facts.seed >= 0 && facts.keys.length > 0 ? { text: text, seed: facts.seed, keys: facts.keys } : null;
  }
  function encode(text) { return new TextEncoder().encode(text); }

  function setReplayControls(on) {
    Object.keys(replayButtons).forEach(function (name) { replayButtons[name].disabled = !on; });
    replayButtons.pause.setAttribute('aria-pressed', 'false');
    replayButtons.pause.textContent = 'Pause';
  }
  function showProgress() {
    var replay = page.replay;
    progressBar.max = Math.max(1, replay.total);
    progressBar.value = Math.min(replay.keys, replay.total);
    progressText.textContent = replay.total > 0 ? 'key ' + replay.keys + ' of ' + replay.total : 'no replay';
  }

  function begin(session) {
    var replaying = session.kind === SESSION_REPLAY;
    setReplayControls(replaying);
    playOnButton.disabled = !session.bytes || session.kind === SESSION_RESUME;
    shareBox.value = '';
    shownRows = [];
    logQuiet = false;
    page.replay = { keys: 0, total: 0, paused: false, skipping: false };
    if (session.bytes) {
      var facts = recordingFacts(new TextDecoder().decode(session.bytes));
      session.facts = facts;
      page.replay.total = facts.keys.length;
      setScreenLanguage(addressLanguage ? addressLanguage === 2 : facts.english);
    } else {
      setScreenLanguage(addressLanguage === 2);
    }
    showProgress();
    if (replaying) {
      setStatus(['Watching ' + session.name + '… (keys typed now are not the game\'s; q stops it)']);
    } else if (session.kind === SESSION_RESUME) {
      setStatus(['Replaying ' + session.name + ' to its last key…']);
    }
  }

  // --- Keys ------------------------------------------------------------------
  var held = {};  // KeyboardEvent.code -> true while down

  // The game takes keys only while its screen has the focus: a key on any
  // control is that control's.
  function gameHasFocus() { return document.activeElement === canvas; }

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

  // After a game has ended, RETURN or SPACE starts the next one.
  function offersNewGame(event) {
    var session = page.session;
    return !!session && session.kind !== SESSION_REPLAY && page.over !== null && page.over.seed !== undefined &&
      !page.pending && !event.repeat && Date.now() - page.overAt > 300 && (event.key === 'Enter' || event.key === ' ');
  }
  function newGame() {
    if (location.hash) history.replaceState(null, '', address({}));
    page.request({ kind: SESSION_PLAY });
  }

  canvas.addEventListener('keydown', function (event) {
    if (!gameHasFocus() || event.isComposing) return;
    if (!browserKeeps(event)) event.preventDefault();
    if (offersNewGame(event)) {
      newGame();
      return;
    }
    keyDown(event.code, typedCharacter(event));
  });
  canvas.addEventListener('keyup', function (event) {
    if (event.isComposing) return;
    if (!browserKeeps(event)) event.preventDefault();
    keyUp(event.code);
  });
  // A key let go while the screen had no focus never reports its release.
  canvas.addEventListener('blur', releaseAll);
  window.addEventListener('blur', releaseAll);
  document.addEventListener('visibilitychange', function () { if (document.hidden) releaseAll(); });

  // The touch keypad, on touch screens: a touch held is a key held.
  var touchScreen = document.body.classList.contains('touch');
  Array.prototype.forEach.call(document.querySelectorAll('#keypad button'), function (button) {
    var code = button.dataset.code, ch = Number(button.dataset.ch);
    button.tabIndex = -1;  // a keypad for fingers; the keyboard has its own keys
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

  // --- The screen's size --------------------------------------------------------
  var scaleChoice = $('scale'), aspectChoice = $('aspect'), fullscreenButton = $('fullscreen');
  function applyView() {
    root.classList.toggle('scale-sharp', scaleChoice.value === 'sharp');
    root.classList.toggle('scale-fill', scaleChoice.value !== 'sharp');
    root.classList.toggle('aspect-4x3', aspectChoice.value === '4:3');
    root.classList.toggle('aspect-16x10', aspectChoice.value !== '4:3');
    window.zorkaLayout();
  }
  scaleChoice.value = recall('zorka-scale') === 'sharp' ? 'sharp' : 'fill';
  aspectChoice.value = recall('zorka-aspect') === '4:3' ? '4:3' : '16:10';
  scaleChoice.addEventListener('change', function () {
    remember('zorka-scale', scaleChoice.value);
    applyView();
  });
  aspectChoice.addEventListener('change', function () {
    remember('zorka-aspect', aspectChoice.value);
    applyView();
  });
  var play = $('play');
  if (!play.requestFullscreen) fullscreenButton.hidden = true;
  fullscreenButton.addEventListener('click', function () {
    if (document.fullscreenElement) document.exitFullscreen(); else play.requestFullscreen().catch(function () {});
  });
  document.addEventListener('fullscreenchange', function () {
    fullscreenButton.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
    window.zorkaLayout();
    canvas.focus();
  });
  window.addEventListener('resize', window.zorkaLayout);
  applyView();
  canvas.focus();
  // A control clicked with the pointer gives the keys back to the game; one
  // used from the keyboard keeps the focus, so the keyboard can go on.
  Array.prototype.forEach.call(document.querySelectorAll('.controls button, #download, summary'), function (control) {
    control.addEventListener('click', function (event) {
      if (event.detail > 0) setTimeout(function () { canvas.focus(); }, 0);
    });
  });
  document.addEventListener('pointerdown', function () { sound.start(); });

  muteButton.addEventListener('click', function () {
    sound.start();
    sound.setMuted(!sound.muted, true);
  });

  var languageLink = $('language');
  if (addressLanguage === 2) {
    var japanese = document.createElement('span');
    japanese.lang = 'ja';
    japanese.textContent = '日本語';
    languageLink.textContent = '';
    languageLink.append(japanese, ' (the original)');
  } else {
    languageLink.textContent = 'English texts';
  }
  languageLink.href = address({ lang: addressLanguage === 2 ? 'ja' : 'en' });
  $('maze-link').href = address({ seed: addressSeed >= 0 ? addressSeed : null });

  // Links that start another game ask first while one is in progress.
  document.addEventListener('click', function (event) {
    var link = event.target.closest ? event.target.closest('a[href]') : null;
    if (!link || link.id === 'download' || link.getAttribute('aria-disabled') === 'true') return;
    if (!mayLeaveGame()) {
      event.preventDefault();
      return;
    }
    leaving = true;
    setTimeout(function () { leaving = false; }, 1000);  // the navigation may not happen
  });

  // --- The maze picker: each choice a link ---------------------------------------
  var mazeNumber = $('maze-number');
  // The maze of the day: the same for everyone on a date (UTC).
  function mazeOfTheDay(now) {
    var date = now.toISOString().slice(0, 10);
    var hash = 2166136261;  // FNV-1a
    for (var i = 0; i < date.length; i += 1) hash = Math.imul(hash ^ date.charCodeAt(i), 16777619) >>> 0;
    return hash % 256;
  }
  function pickerLinks() {
    var number = Number(mazeNumber.value);
    var valid = /^[0-9]{1,3}$/.test(mazeNumber.value) && number <= 255;
    mazeNumber.setCustomValidity(valid ? '' : 'A maze from 0 to 255');
    var go = $('maze-go');
    go.href = address({ seed: valid ? number : 0 });
    go.setAttribute('aria-disabled', valid ? 'false' : 'true');
    var today = mazeOfTheDay(new Date());
    $('maze-today').href = address({ seed: today });
    $('maze-today').textContent = 'the maze of the day (' + today + ')';
    $('maze-random').href = address({ seed: Math.floor(Math.random() * 256) });
  }
  mazeNumber.value = String(addressSeed >= 0 ? addressSeed : mazeOfTheDay(new Date()));
  mazeNumber.addEventListener('input', pickerLinks);
  mazeNumber.addEventListener('keydown', function (event) {
    if (event.key === 'Enter' && $('maze-go').getAttribute('aria-disabled') !== 'true') $('maze-go').click();
  });
  // A new random maze for the next click.
  $('maze-random').addEventListener('click', function () { setTimeout(pickerLinks, 0); });
  pickerLinks();

  // --- Recordings -------------------------------------------------------------
  var downloadUrl = null;
  downloadLink.addEventListener('click', function () {
    if (page.recording.length === 0) return;
    if (downloadUrl) URL.revokeObjectURL(downloadUrl);
    downloadUrl = URL.createObjectURL(new Blob([page.recordingText()], { type: 'text/plain' }));
    downloadLink.href = downloadUrl;
  });

  function watch(name, bytes) {
    if (!mayLeaveGame()) return;
    page.request({ kind: SESSION_REPLAY, name: name, bytes: bytes });
    canvas.focus();
  }
  function watchFile(file) {
    if (!file) return;
    file.arrayBuffer().then(function (buffer) { watch(file.name, new Uint8Array(buffer)); },
      function () { setStatus(['The browser could not read ' + file.name + '.']); });
  }
  $('open-button').addEventListener('click', function () { fileInput.click(); });
  fileInput.addEventListener('change', function () {
    watchFile(fileInput.files[0]);
    fileInput.value = '';
  });
  document.addEventListener('dragover', function (event) {
    event.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', function () { document.body.classList.remove('dragging'); });
  document.addEventListener('drop', function (event) {
    event.preventDefault();
    document.body.classList.remove('dragging');
    if (event.dataTransfer && event.dataTransfer.files.length > 0) watchFile(event.dataTransfer.files[0]);
  });

  // --- Replay controls: none of them ever sends a key to the game ---------------
  function replaying() { return !!page.session && page.session.kind === SESSION_REPLAY && page.over === null; }
  speedChoice.addEventListener('change', function () {
    if (replaying()) page.push({ kind: EVENT_SPEED, speed: page.replaySpeed() });
  });
  function setPaused(paused) {
    page.replay.paused = paused;
    replayButtons.pause.setAttribute('aria-pressed', paused ? 'true' : 'false');
    replayButtons.pause.textContent = paused ? 'Go on' : 'Pause';
  }
  replayButtons.pause.addEventListener('click', function () {
    if (!replaying()) return;
    setPaused(!page.replay.paused);
    page.push({ kind: EVENT_PAUSE, ch: page.replay.paused ? 1 : 0 });
  });
  replayButtons.step.addEventListener('click', function () {
    if (!replaying()) return;
    setPaused(true);
    page.push({ kind: EVENT_STEP });
  });
  replayButtons.skip.addEventListener('click', function () {
    if (!replaying()) return;
    setPaused(false);
    page.replay.skipping = true;
    logQuiet = true;  // the log gets the end, not every screen on the way
    page.push({ kind: EVENT_SKIP });
  });
  replayButtons.stop.addEventListener('click', function () {
    if (!replaying()) return;
    page.stopWanted = true;
    if (page.wake) page.wake();
  });
  // Plays on live from the end of the recording watched (or being watched).
  playOnButton.addEventListener('click', function () {
    var session = page.session;
    if (!session || !session.bytes) return;
    page.request({ kind: SESSION_RESUME, name: session.name, bytes: session.bytes });
    canvas.focus();
  });

  // --- The saved game ------------------------------------------------------------
  continueButton.addEventListener('click', function () {
    var saved = savedGame();
    if (!saved) {
      root.classList.remove('saved');
      setStatus(['There is no saved game in this browser any more.']);
      return;
    }
    if (page.session && page.session.kind !== SESSION_REPLAY && page.over === null && page.keysTaken > 0 &&
        page.recordingText() === saved.text) {
      canvas.focus();  // it is the game being played
      return;
    }
    if (!mayLeaveGame()) return;
    page.request({ kind: SESSION_RESUME, name: 'the saved game', bytes: encode(saved.text) });
    canvas.focus();
  });
  if (!savedGame()) root.classList.remove('saved');

  // --- Links that hold a game ------------------------------------------------------
  $('copy-link').addEventListener('click', function () {
    var session = page.session;
    var facts = null;
    if (session && session.kind === SESSION_REPLAY && session.facts) facts = session.facts;
    else if (page.recording.length > 0) facts = recordingFacts(page.recordingText());
    if (!facts || facts.seed < 0) {
      setStatus(['There is no game to link to yet.']);
      return;
    }
    // The fragment says it all (maze, texts, keys); no server ever sees it.
    var link = location.origin + location.pathname + linkFragment(facts);
    shareBox.value = link;
    var said = 'A link to this game (maze ' + facts.seed + ', ' + facts.keys.length + ' keys)';
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(link).then(function () { setStatus([said + ' is copied.']); },
        function () { setStatus([said + ' is in the box beside the button: copy it from there.']); });
    } else {
      setStatus([said + ' is in the box beside the button: copy it from there.']);
    }
    shareBox.select();
  });

  // What the page plays first: a game linked in the address, or a new game.
  function firstSession() {
    if (location.hash === '' || location.hash === '#') return { kind: SESSION_PLAY };
    var game = gameInFragment(location.hash);
    if (game.error) {
      history.replaceState(null, '', address({}));
      page.linkProblem = 'This link does not hold a game: ' + game.error + '. Here is a new game instead.';
      return { kind: SESSION_PLAY };
    }
    return { kind: SESSION_REPLAY, name: 'the linked game (maze ' + game.seed + ')',
             bytes: encode(recordingFromFacts(game)) };
  }
  page.pending = firstSession();
  window.addEventListener('hashchange', function () {
    if (location.hash === '') return;
    var session = firstSession();
    if (session.kind === SESSION_REPLAY && mayLeaveGame()) page.request(session);
    else if (page.linkProblem) setStatus([page.linkProblem]);
  });
  // The link's problem stays in sight once the game has started.
  var shownProblem = false;
  var start = page.recordingStart;
  page.recordingStart = function (seed) {
    start.call(page, seed);
    if (page.linkProblem && !shownProblem) {
      shownProblem = true;
      setStatus([page.linkProblem]);
    }
  };

  // The how-to-play stays folded once folded.
  var howto = $('howto');
  if (recall('zorka-howto') === 'closed') howto.open = false;
  howto.addEventListener('toggle', function () { remember('zorka-howto', howto.open ? 'open' : 'closed'); });

  // Offline after one visit: the service worker keeps the page's files.
  if ('serviceWorker' in navigator && (location.protocol === 'https:' || location.hostname === 'localhost' ||
      location.hostname === '127.0.0.1')) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function () { /* plays online only */ });
    });
  }
})();
