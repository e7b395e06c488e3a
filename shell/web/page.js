// The page around the frame: the address it was opened with, the address of
// the colony as it is set now, notices, and what scripts of the page (its
// tests, for one) may ask of the program: window.formix.
mergeInto(LibraryManager.library, {
  $FormixAddress__postset: 'FormixAddress.start();',
  $FormixAddress: {
    start: function() {
      // After every click and key the parameters may have changed.
      const refresh = function() {
        if (Module['calledRun']) FormixPage.call('formix_page_show_address');
      };
      document.addEventListener('click', refresh);
      document.addEventListener('keyup', refresh);
      window.formix = {
        ready: new Promise(function(resolve) { Module['onRuntimeInitialized'] = resolve; }),
        // Events dispatched by the run, since its Start.
        events: function() { return FormixPage.call('formix_page_events'); },
        // Ticks of the run timer now, and the page shown as they leave it;
        // answers events().
        step: function(count) { return FormixPage.call('formix_page_step', count || 1); },
      };
    },
  },

  formixPageQuery__deps: ['$FormixAddress', 'malloc'],
  formixPageQuery: function() {
    const text = location.search;
    const size = lengthBytesUTF8(text) + 1;
    const at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
  },

  formixPageShowAddress__deps: ['$FormixAddress'],
  formixPageShowAddress: function(query) {
    const address = location.origin + location.pathname + UTF8ToString(query);
    const link = document.getElementById('formix-address');
    if (link && link.textContent !== address) {
      link.textContent = address;
      link.href = address;
      // A reload, too, brings back the colony as it is set now.
      history.replaceState(null, '', address);
    }
  },

  formixPageNotice__deps: ['$FormixAddress'],
  formixPageNotice: function(text) {
    const notice = document.getElementById('formix-notice');
    if (notice) notice.textContent = UTF8ToString(text);
  },
});
