// The page's side of the window stand-in's presentation (webpresentation.h):
// an element for every window, kept as the program's windows are, and the
// user's mouse and keys handed back to the program. The program names each
// window by its handle; the page never decides what the window procedure
// decides (closing, for one, always asks the window).
//
// The page gives the element #formix the frame; the frame fills it.

mergeInto(LibraryManager.library, {
  $FormixPage__postset: 'FormixPage.start();',
  $FormixPage: {
    // The program's numbers the page reads: kinds of element (dom.h), window
    // styles, system commands and menu states.
    kind: {frame: 0, mdiClient: 1, mdiChild: 2, child: 3, staticText: 4, edit: 5, button: 6,
           dialog: 7},
    style: {border: 0x00800000, tabStop: 0x00010000, autoHScroll: 0x0080, buttonType: 0xF,
            defaultPushButton: 1},
    command: {size: 0xF000, move: 0xF010, minimize: 0xF020, maximize: 0xF030, close: 0xF060,
              restore: 0xF120},
    menuState: {greyed: 1, disabled: 2, checked: 8},
    windows: null,  // handle -> what the page keeps of the window
    frameHandle: 0,
    topZ: 10,
    timers: null,  // "window:id" -> {interval, zero}
    frameRequested: false,
    workRequested: false,
    modal: [],  // dialogs open, the last in front
    menu: null,  // the open popup: {node, items, owner, system, bar}
    drag: null,
    ended: false,
    // At a period of 0 the run gets this much of every display frame, in ms:
    // the rest is the page's, for painting and the user's input.
    sliceMs: 8,

    start: function() {
      FormixPage.windows = new Map();
      FormixPage.timers = new Map();
      const style = document.createElement('style');
      style.textContent = FormixPage.css;
      document.head.appendChild(style);
      document.addEventListener('keydown', FormixPage.keyDown, true);
      document.addEventListener('mousedown', FormixPage.mouseDownAnywhere, true);
      document.addEventListener('mousemove', FormixPage.mouseMove);
      document.addEventListener('mouseup', FormixPage.mouseUp);
      const watchScale = function() {
        matchMedia('(resolution: ' + devicePixelRatio + 'dppx)')
            .addEventListener('change', function() { FormixPage.rescale(); watchScale(); },
                              {once: true});
      };
      watchScale();
    },

    // Calls the program; its end (exit) stops the page's part too.
    call: function(name) {
      if (FormixPage.ended) return 0;
      try {
        return Module['_' + name].apply(null, Array.prototype.slice.call(arguments, 1));
      } catch (e) {
        if (e && e.name === 'ExitStatus') {
          FormixPage.end(e.status);
          return 0;
        }
        throw e;
      }
    },

    end: function(code) {
      FormixPage.ended = true;
      for (const timer of FormixPage.timers.values()) clearInterval(timer.interval);
      FormixPage.timers.clear();
      document.body.style.cursor = '';
      const notice = document.getElementById('formix-notice');
      if (notice) notice.textContent = 'formix has ended (exit code ' + code + ').';
    },

    // "&Cascade": the letter after & is underlined and is the key of the item.
    label: function(node, text) {
      node.textContent = '';
      let key = '';
      for (let i = 0; i < text.length; ++i) {
        if (text[i] === '&' && i + 1 < text.length) {
          ++i;
          if (text[i] !== '&') {
            const u = document.createElement('u');
            u.textContent = text[i];
            node.appendChild(u);
            if (!key) key = text[i].toLowerCase();
            continue;
          }
        }
        node.appendChild(document.createTextNode(text[i]));
      }
      return key;
    },

    // Each surface pixel covers a square of whole device pixels: as many as
    // the largest whole factor not above the screen's.
    pixelScale: function() { return Math.max(1, Math.floor(devicePixelRatio + 1e-6)); },
    cssPerPixel: function() { return FormixPage.pixelScale() / devicePixelRatio; },
    surfaceSize: function(css) { return Math.floor(css / FormixPage.cssPerPixel() + 1e-6); },

    div: function(cls, parent) {
      const node = document.createElement('div');
      node.className = cls;
      if (parent) parent.appendChild(node);
      return node;
    },

    create: function(handle, parent, kind, style, minWidth, minHeight) {
      const P = FormixPage;
      const w = {handle: handle, kind: kind, style: style, minWidth: minWidth, minHeight: minHeight,
                 text: '', closeEnabled: true, visible: false, minimized: false, maximized: false,
                 client: null, canvas: null, image: null, place: null};
      P.windows.set(handle, w);
      const owner = P.windows.get(parent);
      const host = owner ? owner.client : document.getElementById('formix');
      switch (kind) {
        case P.kind.frame: P.makeFrame(w, host); break;
        case P.kind.mdiClient:
          w.node = P.div('fx-mdiclient', host);
          w.client = w.node;
          break;
        case P.kind.mdiChild: P.makeChild(w, host, true); break;
        case P.kind.child: P.makeChild(w, host, false); break;
        case P.kind.staticText: w.node = P.div('fx-static', host); break;
        case P.kind.edit: P.makeEdit(w, host); break;
        case P.kind.button: P.makeButton(w, host); break;
        case P.kind.dialog: P.makeDialog(w); break;
      }
      if (kind === P.kind.mdiClient && owner) owner.node.classList.add('fx-with-mdi');
      w.node.style.display = 'none';
    },

    makeFrame: function(w, host) {
      const P = FormixPage;
      P.frameHandle = w.handle;
      w.node = P.div('fx-frame', host);
      w.caption = P.div('fx-caption', w.node);
      w.menubar = P.div('fx-menubar', w.node);
      w.client = P.div('fx-frameclient', w.node);
      P.addCanvas(w, w.client);
      new ResizeObserver(function() { P.framePlaced(w); }).observe(w.client);
    },

    framePlaced: function(w) {
      const P = FormixPage;
      const outer = w.node.getBoundingClientRect();
      const client = w.client.getBoundingClientRect();
      P.call('formix_web_frame_placed', w.handle, Math.round(outer.width),
             Math.round(outer.height), P.surfaceSize(client.width), P.surfaceSize(client.height));
      P.showMenuBarButtons();
    },

    makeChild: function(w, host, mdi) {
      const P = FormixPage;
      w.node = P.div(mdi ? 'fx-child' : 'fx-plain', host);
      if (mdi) {
        w.title = P.div('fx-title', w.node);
        w.systemButton = P.div('fx-sysbutton', w.title);
        w.systemButton.title = 'System menu';
        w.titleText = P.div('fx-titletext', w.title);
        w.minimizeButton = P.titleButton(w, '\u2581', P.command.minimize, 'Minimise');
        w.maximizeButton = P.titleButton(w, '\u25A1', P.command.maximize, 'Maximise');
        w.closeButton = P.titleButton(w, '\u2715', P.command.close, 'Close');
        w.systemButton.addEventListener('mousedown', function(e) {
          e.stopPropagation();
          e.preventDefault();
          P.activate(w);
          P.openSystemMenu(w, w.systemButton);
        });
        w.systemButton.addEventListener('dblclick', function() {
          P.closeMenu();
          P.systemCommand(w, P.command.close);
        });
        w.title.addEventListener('mousedown', function(e) { P.beginDrag(e, w, 'move'); });
        w.title.addEventListener('dblclick', function(e) {
          if (e.target.closest('.fx-tbutton')) return;
          P.systemCommand(w, w.maximized || w.minimized ? P.command.restore : P.command.maximize);
        });
        w.node.addEventListener('mousedown', function(e) {
          P.activate(w);
          if (e.target === w.node && !w.maximized && !w.minimized) P.beginDrag(e, w, 'size');
        });
        w.node.addEventListener('mousemove', function(e) {
          if (P.drag) return;
          w.node.style.cursor = e.target === w.node ? P.edgeCursor(P.edgesAt(e, w)) : '';
        });
      }
      w.client = P.div('fx-body', w.node);
      P.addCanvas(w, w.client);
    },

    titleButton: function(w, glyph, command, name) {
      const P = FormixPage;
      const button = P.div('fx-tbutton', w.title);
      button.textContent = glyph;
      button.title = name;
      button.addEventListener('mousedown', function(e) { e.stopPropagation(); });
      button.addEventListener('click', function(e) {
        e.stopPropagation();
        P.activate(w);
        const restoreInstead = (command === P.command.maximize && w.maximized) ||
                               (command === P.command.minimize && w.minimized);
        P.systemCommand(w, restoreInstead ? P.command.restore : command);
      });
      return button;
    },

    makeEdit: function(w, host) {
      const P = FormixPage;
      w.node = document.createElement('input');
      w.node.type = 'text';
      w.node.className = 'fx-edit' + ((w.style & P.style.border) ? ' fx-bordered' : '');
      w.node.spellcheck = false;
      w.node.autocomplete = 'off';
      // Only a click gives the focus to a field without a tab stop.
      w.node.tabIndex = (w.style & P.style.tabStop) ? 0 : -1;
      w.node.addEventListener('input', function() {
        let text = w.node.value;
        // Without automatic scrolling, no wider than the field.
        if (!(w.style & P.style.autoHScroll)) {
          const room = w.node.clientWidth - 4;
          while (text && P.textWidth(w.node, text) > room) text = text.slice(0, -1);
        }
        const kept = UTF8ToString(P.call('formix_web_edited', w.handle, P.cString(text)));
        if (kept !== w.node.value) w.node.value = kept;
        w.text = kept;
      });
      host.appendChild(w.node);
    },

    makeButton: function(w, host) {
      const P = FormixPage;
      w.node = document.createElement('button');
      w.node.type = 'button';
      w.node.className = 'fx-button';
      w.node.tabIndex = (w.style & P.style.tabStop) ? 0 : -1;
      w.node.addEventListener('mousedown', function(e) {
        e.stopPropagation();
        P.activateOwner(w);
      });
      w.node.addEventListener('click', function() { P.call('formix_web_click', w.handle); });
      host.appendChild(w.node);
    },

    makeDialog: function(w) {
      const P = FormixPage;
      w.overlay = P.div('fx-overlay', document.body);
      w.node = P.div('fx-dialog', w.overlay);
      w.title = P.div('fx-title fx-active', w.node);
      w.titleText = P.div('fx-titletext', w.title);
      w.closeButton = P.div('fx-tbutton', w.title);
      w.closeButton.textContent = '\u2715';
      w.closeButton.title = 'Close';
      w.closeButton.addEventListener('click', function() {
        P.call('formix_web_system_command', w.handle, P.command.close);
      });
      w.client = P.div('fx-body', w.node);
      P.addCanvas(w, w.client);
      w.overlay.style.display = 'none';
    },

    addCanvas: function(w, host) {
      w.canvas = document.createElement('canvas');
      w.canvas.className = 'fx-surface';
      w.canvas.width = 0;
      w.canvas.height = 0;
      host.appendChild(w.canvas);
    },

    cString: function(text) {
      const size = lengthBytesUTF8(text) + 1;
      const at = stackAlloc(size);
      stringToUTF8(text, at, size);
      return at;
    },

    textWidth: function(node, text) {
      const P = FormixPage;
      if (!P.measure) P.measure = document.createElement('canvas').getContext('2d');
      P.measure.font = getComputedStyle(node).font;
      return P.measure.measureText(text).width;
    },

    destroy: function(handle) {
      const P = FormixPage;
      const w = P.windows.get(handle);
      if (!w) return;
      P.windows.delete(handle);
      if (P.menu && P.menu.owner === w) P.closeMenu();
      (w.overlay || w.node).remove();
      P.modal = P.modal.filter(function(d) { return d !== w; });
      if (P.activeChild === w) P.activeChild = null;
      P.showMenuBarButtons();
    },

    setText: function(handle, text, limit) {
      const P = FormixPage;
      const w = P.windows.get(handle);
      if (!w) return;
      w.text = text;
      switch (w.kind) {
        case P.kind.frame:
          w.caption.textContent = text;
          document.title = text;
          break;
        case P.kind.mdiChild:
        case P.kind.dialog: w.titleText.textContent = text; break;
        case P.kind.staticText: w.node.textContent = text; break;
        case P.kind.edit:
          if (w.node.value !== text) w.node.value = text;
          break;
        case P.kind.button: w.key = P.label(w.node, text); break;
      }
      if (w.kind === P.kind.staticText) P.nameField(w);
    },

    // A field is named, for assistive technology, by the static text made just before it.
    nameField: function(label) {
      const next = label.node.nextElementSibling;
      if (next && next.classList.contains('fx-edit')) next.setAttribute('aria-label', label.text);
    },

    place: function(handle, x, y, width, height, clientX, clientY, clientWidth, clientHeight) {
      const P = FormixPage;
      const w = P.windows.get(handle);
      if (!w || w.kind === P.kind.frame) return;
      w.place = {x: x, y: y, width: width, height: height};
      if (w.kind === P.kind.dialog) {
        // A dialog opens in the middle of the page.
        x = Math.max(0, Math.round((innerWidth - width) / 2));
        y = Math.max(0, Math.round((innerHeight - height) / 3));
      }
      const s = w.node.style;
      s.left = x + 'px';
      s.top = y + 'px';
      s.width = width + 'px';
      s.height = height + 'px';
      if (w.client && w.client !== w.node) {
        const c = w.client.style;
        c.left = clientX + 'px';
        c.top = clientY + 'px';
        c.width = clientWidth + 'px';
        c.height = clientHeight + 'px';
        w.clientCss = {width: clientWidth, height: clientHeight};
        if (w.title) {
          const t = w.title.style;
          t.left = clientX + 'px';
          t.top = Math.min(clientX, clientY) + 'px';
          t.width = clientWidth + 'px';
          t.height = Math.max(0, clientY - clientX) + 'px';
        }
        P.fitSurface(w);
      }
      if (w.kind === P.kind.mdiClient) P.layoutIcons(w);
      if (w.kind === P.kind.mdiChild) P.layoutIcons(P.windows.get(w.node.parentNode.fxHandle));
    },

    // At a scale that is not whole the surface has more pixels than the
    // client area has CSS pixels: the program hears how many.
    fitSurface: function(w) {
      const P = FormixPage;
      if (!w.canvas || !w.clientCss || P.pixelScale() === devicePixelRatio) return;
      const width = P.surfaceSize(w.clientCss.width);
      const height = P.surfaceSize(w.clientCss.height);
      if (width === w.canvas.width && height === w.canvas.height) return;
      queueMicrotask(function() {
        P.call('formix_web_client_resized', w.handle, width, height);
      });
    },

    rescale: function() {
      const P = FormixPage;
      for (const w of P.windows.values()) {
        if (w.kind === P.kind.frame) {
          P.framePlaced(w);
        } else if (w.canvas && w.clientCss) {
          P.call('formix_web_client_resized', w.handle, P.surfaceSize(w.clientCss.width),
                 P.surfaceSize(w.clientCss.height));
          w.canvas.width = 0;  // shown again whole at its new size
        }
      }
    },

    show: function(handle, visible, minimized, maximized) {
      const P = FormixPage;
      const w = P.windows.get(handle);
      if (!w) return;
      w.visible = !!visible;
      w.minimized = !!minimized;
      w.maximized = !!maximized;
      if (w.kind === P.kind.dialog) {
        const running = P.modal.indexOf(w) >= 0;
        w.overlay.style.display = visible || running ? '' : 'none';
        w.node.style.display = '';
        return;
      }
      w.node.style.display = visible ? '' : 'none';
      if (w.kind === P.kind.mdiChild) {
        w.node.classList.toggle('fx-minimized', w.minimized);
        w.node.classList.toggle('fx-maximized', w.maximized);
        w.maximizeButton.textContent = w.maximized || w.minimized ? '\u2750' : '\u25A1';
        w.maximizeButton.title = w.maximized || w.minimized ? 'Restore' : 'Maximise';
        P.layoutIcons(P.windows.get(w.node.parentNode.fxHandle));
        P.showMenuBarButtons();
      }
    },

    // Minimised children lie along the bottom of their MDI client, as icons
    // do, in the order they were made.
    layoutIcons: function(client) {
      if (!client || client.kind !== 1) return;
      client.node.fxHandle = client.handle;
      const height = client.node.clientHeight;
      let slot = 0;
      for (const node of client.node.children) {
        const w = FormixPage.windows.get(node.fxChild);
        if (!w || !w.minimized) continue;
        node.style.left = (slot * 164) + 'px';
        node.style.top = (height - 27) + 'px';
        node.style.width = '160px';
        node.style.height = '27px';
        ++slot;
      }
    },

    enable: function(handle, enabled) {
      const P = FormixPage;
      const w = P.windows.get(handle);
      if (!w) return;
      if (w.kind === P.kind.edit || w.kind === P.kind.button) w.node.disabled = !enabled;
      w.node.classList.toggle('fx-disabled', !enabled);
    },

    closeEnabled: function(handle, enabled) {
      const w = FormixPage.windows.get(handle);
      if (!w) return;
      w.closeEnabled = !!enabled;
      if (w.closeButton) w.closeButton.style.display = enabled ? '' : 'none';
      FormixPage.showMenuBarButtons();
    },

    describe: function(handle, text) {
      const w = FormixPage.windows.get(handle);
      if (!w) return;
      if (text)
        w.node.setAttribute('aria-description', text);
      else
        w.node.removeAttribute('aria-description');
    },

    activated: function(handle) {
      const P = FormixPage;
      const w = P.windows.get(handle);
      if (!w || w.kind !== 2) return;
      for (const other of P.windows.values())
        if (other.kind === P.kind.mdiChild && other.title)
          other.title.classList.toggle('fx-active', other === w);
      w.node.style.zIndex = ++P.topZ;
      P.activeChild = w;
      P.showMenuBarButtons();
    },

    activate: function(w) {
      if (FormixPage.activeChild !== w) FormixPage.call('formix_web_activate', w.handle);
    },

    // A click on a control activates the MDI child it lies in.
    activateOwner: function(control) {
      const node = control.node.closest('.fx-child');
      const w = node && FormixPage.windows.get(node.fxChild);
      if (w) FormixPage.activate(w);
    },

    systemCommand: function(w, command) {
      FormixPage.closeMenu();
      FormixPage.call('formix_web_system_command', w.handle, command);
    },

    paint: function(handle, pixels, surfaceWidth, surfaceHeight, uniform, x, y, width, height) {
      const P = FormixPage;
      const w = P.windows.get(handle);
      if (!w || !w.canvas) return;
      const canvas = w.canvas;
      if (canvas.width !== surfaceWidth || canvas.height !== surfaceHeight) {
        canvas.width = surfaceWidth;
        canvas.height = surfaceHeight;
        w.image = null;
        x = 0;
        y = 0;
        width = surfaceWidth;
        height = surfaceHeight;
      }
      const perPixel = P.cssPerPixel();
      canvas.style.width = surfaceWidth * perPixel + 'px';
      canvas.style.height = surfaceHeight * perPixel + 'px';
      if (surfaceWidth === 0 || surfaceHeight === 0) return;
      if (!w.context) w.context = canvas.getContext('2d', {alpha: false});
      if (!w.image) {
        w.image = w.context.createImageData(surfaceWidth, surfaceHeight);
        w.imageWords = new Uint32Array(w.image.data.buffer);
      }
      // Our pixels are 0xFFRRGGBB; the canvas's bytes R, G, B, A.
      const out = w.imageWords;
      const swap = function(p) {
        return (p & 0xFF00FF00) | ((p >>> 16) & 0xFF) | ((p & 0xFF) << 16);
      };
      if (!pixels) {
        const colour = swap(uniform) >>> 0;
        for (let row = y; row < y + height; ++row)
          out.fill(colour, row * surfaceWidth + x, row * surfaceWidth + x + width);
      } else {
        const words = HEAPU32;
        const base = pixels >> 2;
        for (let row = y; row < y + height; ++row) {
          let at = row * surfaceWidth + x;
          let from = base + at;
          for (const end = at + width; at < end; ++at, ++from) out[at] = swap(words[from]);
        }
      }
      w.context.putImageData(w.image, 0, 0, x, y, width, height);
    },

    // Everything waiting is shown at the next display frame, after the run's
    // share of it when a timer runs at a period of 0.
    requestFrame: function() {
      const P = FormixPage;
      if (P.frameRequested || P.ended) return;
      P.frameRequested = true;
      requestAnimationFrame(P.frame);
    },

    frame: function() {
      const P = FormixPage;
      P.frameRequested = false;
      const zero = [];
      for (const timer of P.timers.values()) if (timer.zero) zero.push(timer);
      for (const timer of zero)
        if (P.timers.get(timer.key) === timer)
          P.call('formix_web_timer_slice', timer.window, timer.id, P.sliceMs / zero.length);
      P.call('formix_web_flush');
      for (const timer of P.timers.values())
        if (timer.zero) {
          P.requestFrame();
          break;
        }
    },

    workPending: function() {
      const P = FormixPage;
      if (P.workRequested) return;
      P.workRequested = true;
      setTimeout(function() {
        P.workRequested = false;
        P.call('formix_web_run_pending');
      }, 0);
    },

    armTimer: function(window, id, period) {
      const P = FormixPage;
      P.disarmTimer(window, id);
      const key = window + ':' + id;
      const timer = {key: key, window: window, id: id, zero: period === 0, interval: 0};
      if (!timer.zero)
        timer.interval =
            setInterval(function() { P.call('formix_web_timer', window, id); }, period);
      P.timers.set(key, timer);
      if (timer.zero) P.requestFrame();
    },

    disarmTimer: function(window, id) {
      const P = FormixPage;
      const key = window + ':' + id;
      const timer = P.timers.get(key);
      if (!timer) return;
      clearInterval(timer.interval);
      P.timers.delete(key);
    },

    // The frame's menu bar: its popups, and while the active child is
    // maximised, the child's system menu at its left and its buttons at its right.
    menuChanged: function(handle) {
      const P = FormixPage;
      const w = P.windows.get(handle);
      if (!w || w.kind !== 0) return;
      const items = JSON.parse(UTF8ToString(P.call('formix_web_menu', handle, 0)));
      w.menubar.textContent = '';
      w.menuItems = [];
      w.barSystem = P.div('fx-sysbutton fx-barbutton', w.menubar);
      w.barSystem.addEventListener('mousedown', function(e) {
        e.preventDefault();
        if (P.activeChild) P.openSystemMenu(P.activeChild, w.barSystem);
      });
      for (const item of items) {
        const node = P.div('fx-baritem', w.menubar);
        const key = P.label(node, item.text);
        const entry = {node: node, item: item, key: key};
        w.menuItems.push(entry);
        node.addEventListener('mousedown', function(e) {
          e.preventDefault();
          e.stopPropagation();
          if (P.menu && P.menu.bar === entry) P.closeMenu();
          else P.openBarMenu(w, entry);
        });
        node.addEventListener('mouseenter', function() {
          if (P.menu && P.menu.bar && P.menu.bar !== entry) P.openBarMenu(w, entry);
        });
      }
      w.barButtons = P.div('fx-barbuttons', w.menubar);
      const command = function(glyph, name, sc) {
        const button = P.div('fx-tbutton', w.barButtons);
        button.textContent = glyph;
        button.title = name;
        button.addEventListener('click', function() {
          if (P.activeChild) P.systemCommand(P.activeChild, sc);
        });
        return button;
      };
      command('\u2581', 'Minimise', P.command.minimize);
      command('\u2750', 'Restore', P.command.restore);
      w.barClose = command('\u2715', 'Close', P.command.close);
      P.showMenuBarButtons();
    },

    showMenuBarButtons: function() {
      const P = FormixPage;
      const frame = P.windows.get(P.frameHandle);
      if (!frame || !frame.barButtons) return;
      const child = P.activeChild;
      const shown = !!(child && child.maximized && child.visible);
      frame.barSystem.style.display = shown ? '' : 'none';
      frame.barButtons.style.display = shown ? '' : 'none';
      frame.barClose.style.display = shown && child.closeEnabled ? '' : 'none';
    },

    openBarMenu: function(frame, entry) {
      const P = FormixPage;
      // Items as they are now: the window list changes with the children.
      const items = JSON.parse(UTF8ToString(P.call('formix_web_menu', frame.handle, 0)));
      const found = items.find(function(i) { return i.text === entry.item.text; });
      P.openMenu(found ? found.popup || [] : [], entry.node, frame, false, entry);
    },

    openSystemMenu: function(w, anchor) {
      const P = FormixPage;
      const items = JSON.parse(UTF8ToString(P.call('formix_web_menu', w.handle, 1)));
      // What each command can do for the window as it is now.
      const normal = !w.minimized && !w.maximized;
      const possible = {};
      possible[P.command.restore] = !normal;
      possible[P.command.move] = !w.maximized;
      possible[P.command.size] = normal;
      possible[P.command.minimize] = !w.minimized;
      possible[P.command.maximize] = !w.maximized;
      for (const item of items)
        if (item.id in possible && !possible[item.id]) item.state |= P.menuState.greyed;
      P.openMenu(items, anchor, w, true, null);
    },

    openMenu: function(items, anchor, owner, system, bar) {
      const P = FormixPage;
      P.closeMenu();
      const node = P.div('fx-menu', document.body);
      const rect = anchor.getBoundingClientRect();
      node.style.left = rect.left + 'px';
      node.style.top = rect.bottom + 'px';
      const entries = [];
      for (const item of items) {
        if (item.separator) {
          P.div('fx-separator', node);
          continue;
        }
        const row = P.div('fx-menuitem', node);
        const check = P.div('fx-check', row);
        check.textContent = (item.state & P.menuState.checked) ? '\u2713' : '';
        const text = P.div('fx-menutext', row);
        const entry = {node: row, item: item, key: P.label(text, item.text),
                       enabled: (item.state & (P.menuState.greyed | P.menuState.disabled)) === 0};
        if (!entry.enabled) row.classList.add('fx-greyed');
        row.addEventListener('mousedown', function(e) { e.preventDefault(); e.stopPropagation(); });
        row.addEventListener('mouseenter', function() { P.highlight(entries.indexOf(entry)); });
        row.addEventListener('click', function() { P.choose(entry); });
        entries.push(entry);
      }
      if (bar) bar.node.classList.add('fx-open');
      P.menu = {node: node, entries: entries, owner: owner, system: system, bar: bar, at: -1};
    },

    highlight: function(index) {
      const menu = FormixPage.menu;
      if (!menu) return;
      menu.entries.forEach(function(e, i) { e.node.classList.toggle('fx-highlit', i === index); });
      menu.at = index;
    },

    choose: function(entry) {
      const P = FormixPage;
      const menu = P.menu;
      if (!menu || !entry.enabled) return;
      P.closeMenu();
      const id = entry.item.id;
      const owner = menu.owner;
      if (!menu.system) {
        // Once the menu has closed, as a menu's command comes.
        setTimeout(function() { P.call('formix_web_command', owner.handle, id); }, 0);
      } else if (id === P.command.move || id === P.command.size) {
        P.beginKeyboardDrag(owner, id === P.command.move ? 'move' : 'size');
      } else {
        P.systemCommand(owner, id);
      }
    },

    closeMenu: function() {
      const P = FormixPage;
      if (!P.menu) return;
      if (P.menu.bar) P.menu.bar.node.classList.remove('fx-open');
      P.menu.node.remove();
      P.menu = null;
    },

    // Moving and sizing MDI children with the mouse.
    edgesAt: function(e, w) {
      const r = w.node.getBoundingClientRect();
      const near = 6;
      return {left: e.clientX - r.left < near, right: r.right - e.clientX < near,
              top: e.clientY - r.top < near, bottom: r.bottom - e.clientY < near};
    },

    edgeCursor: function(edges) {
      const vertical = edges.top ? 'n' : edges.bottom ? 's' : '';
      const horizontal = edges.left ? 'w' : edges.right ? 'e' : '';
      return vertical || horizontal ? vertical + horizontal + '-resize' : '';
    },

    beginDrag: function(e, w, what) {
      const P = FormixPage;
      if (e.button !== 0 || !w.place || w.maximized) return;
      if (w.minimized && what === 'size') return;
      e.preventDefault();
      P.activate(w);
      P.drag = {w: w, what: what, x: e.clientX, y: e.clientY,
                start: Object.assign({}, w.place), edges: P.edgesAt(e, w)};
    },

    // Move and Size from the system menu: the window follows the mouse until
    // a click puts it down; Escape puts it back.
    beginKeyboardDrag: function(w, what) {
      const P = FormixPage;
      if (!w.place) return;
      P.drag = {w: w, what: what, x: null, y: null, start: Object.assign({}, w.place),
                edges: {left: false, top: false, right: true, bottom: true}, keyboard: true};
    },

    mouseMove: function(e) {
      const P = FormixPage;
      const d = P.drag;
      if (!d) return;
      if (d.x === null) {
        d.x = e.clientX;
        d.y = e.clientY;
        return;
      }
      const dx = e.clientX - d.x;
      const dy = e.clientY - d.y;
      const r = Object.assign({}, d.start);
      if (d.what === 'move') {
        r.x += dx;
        r.y += dy;
      } else {
        if (d.edges.left) { r.x += dx; r.width -= dx; }
        if (d.edges.right) r.width += dx;
        if (d.edges.top) { r.y += dy; r.height -= dy; }
        if (d.edges.bottom) r.height += dy;
        // Never smaller than the window wants, whichever edge is pulled.
        if (r.width < d.w.minWidth) {
          if (d.edges.left) r.x -= d.w.minWidth - r.width;
          r.width = d.w.minWidth;
        }
        if (r.height < d.w.minHeight) {
          if (d.edges.top) r.y -= d.w.minHeight - r.height;
          r.height = d.w.minHeight;
        }
      }
      P.call('formix_web_place', d.w.handle, r.x, r.y, r.width, r.height);
      P.call('formix_web_flush');
    },

    mouseUp: function() {
      if (FormixPage.drag && !FormixPage.drag.keyboard) FormixPage.drag = null;
    },

    mouseDownAnywhere: function(e) {
      const P = FormixPage;
      if (P.drag && P.drag.keyboard) {
        e.preventDefault();
        e.stopPropagation();
        P.drag = null;
        return;
      }
      if (P.menu && !P.menu.node.contains(e.target)) P.closeMenu();
    },

    // The keyboard as on the desktop.
    keyDown: function(e) {
      const P = FormixPage;
      document.body.classList.add('fx-keys-used');
      if (P.drag && P.drag.keyboard) {
        if (e.key === 'Escape') {
          const d = P.drag;
          P.call('formix_web_place', d.w.handle, d.start.x, d.start.y, d.start.width,
                 d.start.height);
          P.drag = null;
        } else if (e.key === 'Enter') {
          P.drag = null;
        }
        e.preventDefault();
        return;
      }
      if (P.boxes && P.boxes.length) return P.boxKey(e);
      if (P.menu) return P.menuKey(e);
      const dialog = P.modal[P.modal.length - 1];
      if (dialog) return P.dialogKey(e, dialog);
      const target = P.windows.get(e.target && e.target.fxHandle);
      if (e.altKey && !e.ctrlKey && e.key.length === 1) {
        const frame = P.windows.get(P.frameHandle);
        if (e.key === '-' && P.activeChild) {
          e.preventDefault();
          P.openSystemMenu(P.activeChild, P.activeChild.maximized ? frame.barSystem
                                                                  : P.activeChild.systemButton);
          return;
        }
        const entry = frame && frame.menuItems &&
                      frame.menuItems.find(function(m) { return m.key === e.key.toLowerCase(); });
        if (entry) {
          e.preventDefault();
          P.openBarMenu(frame, entry);
          P.highlight(0);
          return;
        }
      }
      // Outside a dialog Tab moves the focus nowhere.
      if (e.key === 'Tab') {
        e.preventDefault();
        return;
      }
      if (e.key === 'Enter' && target) {
        if (target.kind === P.kind.edit) {
          e.preventDefault();
          P.call('formix_web_enter', target.handle);
        } else if (target.kind === P.kind.button &&
                   (target.style & P.style.buttonType) !== P.style.defaultPushButton) {
          e.preventDefault();  // only a default button answers Enter
        }
      }
    },

    dialogKey: function(e, dialog) {
      const P = FormixPage;
      if (!dialog.node.contains(document.activeElement)) P.focusFirst(dialog);
      const controls = Array.from(dialog.client.querySelectorAll('input, button'))
                           .filter(function(n) { return !n.disabled; });
      if (e.key === 'Tab') {
        e.preventDefault();
        const at = controls.indexOf(document.activeElement);
        const next = (at + (e.shiftKey ? -1 : 1) + controls.length) % controls.length;
        if (controls[next]) controls[next].focus();
      } else if (e.key === 'Escape') {
        e.preventDefault();
        P.call('formix_web_command', dialog.handle, 2);
      } else if (e.key === 'Enter') {
        e.preventDefault();
        const focused = P.windows.get(document.activeElement.fxHandle);
        if (focused && focused.kind === P.kind.button) P.call('formix_web_click', focused.handle);
        else P.call('formix_web_command', dialog.handle, 1);
      } else if (e.altKey && e.key.length === 1) {
        const button = controls.map(function(n) { return P.windows.get(n.fxHandle); })
                           .find(function(w) { return w && w.key === e.key.toLowerCase(); });
        if (button) {
          e.preventDefault();
          P.call('formix_web_click', button.handle);
        }
      }
    },

    menuKey: function(e) {
      const P = FormixPage;
      const menu = P.menu;
      const n = menu.entries.length;
      e.preventDefault();
      if (e.key === 'Escape' || (e.key === 'Alt' && !e.repeat)) {
        P.closeMenu();
      } else if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
        // Down from nothing highlighted is the first item, up the last.
        const from = menu.at < 0 ? (e.key === 'ArrowDown' ? -1 : 0) : menu.at;
        if (n) P.highlight((from + (e.key === 'ArrowDown' ? 1 : n - 1)) % n);
      } else if ((e.key === 'ArrowLeft' || e.key === 'ArrowRight') && menu.bar) {
        const frame = menu.owner;
        const at = frame.menuItems.indexOf(menu.bar);
        const count = frame.menuItems.length;
        const next = frame.menuItems[(at + (e.key === 'ArrowRight' ? 1 : count - 1)) % count];
        P.openBarMenu(frame, next);
        P.highlight(0);
      } else if (e.key === 'Enter') {
        if (menu.at >= 0) P.choose(menu.entries[menu.at]);
      } else if (e.key.length === 1) {
        const entry = menu.entries.find(function(m) { return m.key === e.key.toLowerCase(); });
        if (entry) P.choose(entry);
      }
    },

    focusFirst: function(dialog) {
      const field = dialog.client.querySelector('input');
      if (field) {
        field.focus();
        field.select();
      }
    },

    beginModal: function(handle) {
      const P = FormixPage;
      const w = P.windows.get(handle);
      if (!w) return;
      P.closeMenu();
      // Shown while it runs, as a modal dialog is.
      w.overlay.style.display = '';
      w.overlay.style.zIndex = 1000 + P.modal.length;
      P.modal.push(w);
      // The program shows the arrow while a dialog answers the user.
      P.cursorBeforeModal = document.body.style.cursor;
      document.body.style.cursor = '';
      P.focusFirst(w);
    },

    endModal: function(handle) {
      const P = FormixPage;
      P.modal = P.modal.filter(function(d) { return d.handle !== handle; });
      const w = P.windows.get(handle);
      if (w && !w.visible) w.overlay.style.display = 'none';
      document.body.style.cursor = P.cursorBeforeModal || '';
    },

    // A message box of the page: OK closes it; the program did not wait.
    messageBox: function(text, caption, style) {
      const P = FormixPage;
      P.closeMenu();
      P.boxes = P.boxes || [];
      const overlay = P.div('fx-overlay fx-boxoverlay', document.body);
      overlay.style.zIndex = 2000 + P.boxes.length;
      const box = P.div('fx-dialog fx-box', overlay);
      box.setAttribute('role', 'alertdialog');
      const title = P.div('fx-title fx-active', box);
      P.div('fx-titletext', title).textContent = caption;
      const body = P.div('fx-boxbody', box);
      const icons = {0x10: ['fx-stop', '\u2715'], 0x20: ['fx-question', '?'],
                     0x30: ['fx-exclamation', '!'], 0x40: ['fx-information', 'i']};
      const icon = icons[style & 0xF0];
      if (icon) {
        const mark = P.div('fx-boxicon ' + icon[0], body);
        mark.textContent = icon[1];
      }
      P.div('fx-boxtext', body).textContent = text;
      const ok = document.createElement('button');
      ok.className = 'fx-button fx-boxok';
      ok.textContent = 'OK';
      box.appendChild(ok);
      const entry = {overlay: overlay, ok: ok};
      P.boxes.push(entry);
      ok.addEventListener('click', function() {
        overlay.remove();
        P.boxes = P.boxes.filter(function(b) { return b !== entry; });
      });
      ok.focus();
    },

    boxKey: function(e) {
      const box = FormixPage.boxes[FormixPage.boxes.length - 1];
      if (e.key === 'Enter' || e.key === 'Escape' || e.key === ' ') {
        e.preventDefault();
        box.ok.click();
      } else if (e.key === 'Tab') {
        e.preventDefault();
      }
    },

    css: [
      '#formix { position: relative; overflow: hidden; font: 12px "DejaVu Sans", Verdana, sans-serif; }',
      '.fx-frame { position: absolute; inset: 0; display: flex; flex-direction: column; background: #fff; }',
      '.fx-caption { height: 20px; line-height: 20px; padding: 0 6px; color: #fff; background: #000080; font-weight: bold; flex: none; }',
      '.fx-menubar { height: 20px; display: flex; align-items: stretch; background: #f0f0f0; border-bottom: 1px solid #a0a0a0; flex: none; user-select: none; }',
      '.fx-baritem { padding: 0 8px; line-height: 20px; cursor: default; }',
      '.fx-baritem.fx-open { background: #000080; color: #fff; }',
      '.fx-barbuttons { margin-left: auto; display: flex; }',
      '.fx-frameclient { position: relative; flex: 1; overflow: hidden; }',
      '.fx-frame.fx-with-mdi > .fx-frameclient > .fx-surface { display: none; }',
      '.fx-mdiclient { position: absolute; background: #808080; overflow: auto; }',
      '.fx-child, .fx-plain, .fx-dialog { position: absolute; background: #c0c0c0; box-sizing: border-box; }',
      '.fx-child { border: 1px solid #000; }',
      '.fx-dialog { border: 1px solid #000; }',
      '.fx-body { position: absolute; overflow: hidden; background: #fff; }',
      // The elements inside lie where the window's geometry has them, from its outer edge.
      '.fx-child > .fx-body, .fx-dialog > .fx-body { margin: -1px; }',
      '.fx-child > .fx-title, .fx-dialog > .fx-title { margin: -1px; }',
      '.fx-title { position: absolute; display: flex; align-items: center; background: #808080; color: #fff; user-select: none; cursor: default; }',
      '.fx-title.fx-active { background: #000080; }',
      '.fx-titletext { flex: 1; text-align: center; white-space: nowrap; overflow: hidden; text-overflow: ellipsis; font-weight: bold; }',
      '.fx-tbutton, .fx-sysbutton { width: 18px; height: 16px; margin: 0 1px; background: #c0c0c0; color: #000; border: 1px solid; border-color: #fff #404040 #404040 #fff; text-align: center; line-height: 15px; font-size: 10px; flex: none; box-sizing: border-box; }',
      '.fx-sysbutton::before { content: ""; display: block; margin: 6px auto 0; width: 10px; height: 2px; background: #000; box-shadow: 0 1px #fff; }',
      '.fx-barbutton { align-self: center; }',
      '.fx-tbutton:active { border-color: #404040 #fff #fff #404040; }',
      '.fx-minimized > .fx-body { display: none; }',
      '.fx-minimized > .fx-title { left: 0 !important; top: 0 !important; width: 100% !important; height: 100% !important; margin: 0; }',
      '.fx-maximized { border: none; }',
      '.fx-surface { position: absolute; left: 0; top: 0; image-rendering: pixelated; }',
      '.fx-static { position: absolute; color: #000; white-space: pre; overflow: hidden; }',
      '.fx-static.fx-disabled { color: #808080; }',
      '.fx-edit { position: absolute; box-sizing: border-box; margin: 0; padding: 0 2px; border: none; font: inherit; background: #fff; outline: none; }',
      '.fx-edit.fx-bordered { border: 1px solid #000; }',
      '.fx-button { position: absolute; box-sizing: border-box; margin: 0; padding: 0; font: inherit; background: #c0c0c0; color: #000; border: 2px outset #e0e0e0; outline: none; }',
      '.fx-button:active { border-style: inset; }',
      '.fx-keys-used .fx-button:focus > *, .fx-keys-used .fx-button:focus { outline: 1px dotted #000; outline-offset: -5px; }',
      '.fx-keys-used .fx-edit:focus { outline: 1px dotted #000; outline-offset: -3px; }',
      '.fx-overlay { position: fixed; inset: 0; z-index: 1000; }',
      '.fx-menu { position: fixed; z-index: 3000; background: #f0f0f0; border: 1px solid #404040; box-shadow: 2px 2px 0 #808080; padding: 2px 0; user-select: none; min-width: 120px; }',
      '.fx-menuitem { display: flex; padding: 2px 16px 2px 4px; cursor: default; white-space: nowrap; }',
      '.fx-menuitem.fx-highlit { background: #000080; color: #fff; }',
      '.fx-menuitem.fx-greyed { color: #808080; }',
      '.fx-check { width: 16px; flex: none; }',
      '.fx-separator { border-top: 1px solid #a0a0a0; margin: 3px 2px; }',
      '.fx-box { position: relative; margin: 20vh auto 0; width: max-content; max-width: 60vw; min-width: 220px; padding-bottom: 10px; text-align: center; }',
      '.fx-box > .fx-title { position: relative; height: 19px; margin: 0; }',
      '.fx-boxbody { display: flex; align-items: center; gap: 12px; padding: 14px; background: #c0c0c0; text-align: left; }',
      '.fx-boxtext { white-space: pre-wrap; }',
      '.fx-boxicon { width: 32px; height: 32px; border-radius: 50%; line-height: 32px; text-align: center; font-weight: bold; color: #fff; flex: none; }',
      '.fx-stop { background: #c00000; }',
      '.fx-exclamation { background: #c0a000; }',
      '.fx-question, .fx-information { background: #0000c0; }',
      '.fx-boxok { position: static; width: 80px; height: 24px; }',
    ].join('\n'),
  },

  formixWebCreate__deps: ['$FormixPage'],
  formixWebCreate: function(w, parent, kind, style, minWidth, minHeight) {
    FormixPage.create(w, parent, kind, style >>> 0, minWidth, minHeight);
    const entry = FormixPage.windows.get(w);
    entry.node.fxHandle = w;
    if (kind === FormixPage.kind.mdiChild) entry.node.fxChild = w;
  },
  formixWebDestroy__deps: ['$FormixPage'],
  formixWebDestroy: function(w) { FormixPage.destroy(w); },
  formixWebText__deps: ['$FormixPage'],
  formixWebText: function(w, text, limit) { FormixPage.setText(w, UTF8ToString(text), limit); },
  formixWebPlace__deps: ['$FormixPage'],
  formixWebPlace: function(w, x, y, width, height, cx, cy, cw, ch) {
    FormixPage.place(w, x, y, width, height, cx, cy, cw, ch);
  },
  formixWebShow__deps: ['$FormixPage'],
  formixWebShow: function(w, visible, minimized, maximized) {
    FormixPage.show(w, visible, minimized, maximized);
  },
  formixWebEnable__deps: ['$FormixPage'],
  formixWebEnable: function(w, enabled) { FormixPage.enable(w, enabled); },
  formixWebCloseEnabled__deps: ['$FormixPage'],
  formixWebCloseEnabled: function(w, enabled) { FormixPage.closeEnabled(w, enabled); },
  formixWebDescription__deps: ['$FormixPage'],
  formixWebDescription: function(w, text) { FormixPage.describe(w, UTF8ToString(text)); },
  formixWebMenuChanged__deps: ['$FormixPage'],
  formixWebMenuChanged: function(w) { FormixPage.menuChanged(w); },
  formixWebActivate__deps: ['$FormixPage'],
  formixWebActivate: function(w) { FormixPage.activated(w); },
  formixWebPaint__deps: ['$FormixPage'],
  formixWebPaint: function(w, pixels, sw, sh, uniform, x, y, width, height) {
    FormixPage.paint(w, pixels, sw, sh, uniform >>> 0, x, y, width, height);
  },
  formixWebScheduleFlush__deps: ['$FormixPage'],
  formixWebScheduleFlush: function() { FormixPage.requestFrame(); },
  formixWebWorkPending__deps: ['$FormixPage'],
  formixWebWorkPending: function() { FormixPage.workPending(); },
  formixWebArmTimer__deps: ['$FormixPage'],
  formixWebArmTimer: function(w, id, period) { FormixPage.armTimer(w, id, period); },
  formixWebDisarmTimer__deps: ['$FormixPage'],
  formixWebDisarmTimer: function(w, id) { FormixPage.disarmTimer(w, id); },
  formixWebMessageBox__deps: ['$FormixPage'],
  formixWebMessageBox: function(owner, text, caption, style) {
    FormixPage.messageBox(UTF8ToString(text), UTF8ToString(caption), style);
  },
  formixWebBeginModal__deps: ['$FormixPage'],
  formixWebBeginModal: function(w) { FormixPage.beginModal(w); },
  formixWebEndModal__deps: ['$FormixPage'],
  formixWebEndModal: function(w) { FormixPage.endModal(w); },
  formixWebCursor__deps: ['$FormixPage'],
  formixWebCursor: function(wait) { document.body.style.cursor = wait ? 'wait' : ''; },
  formixWebQuit__deps: ['$FormixPage'],
  formixWebQuit: function(code) { FormixPage.end(code); },
});
