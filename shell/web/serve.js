// A static file server for the page, on this machine only (127.0.0.1):
//   node serve.js DIR [PORT]   serves DIR and prints its address; 0 or no PORT picks a free one.
// Also a module: serve(dir, port) answers a promise of {server, address}.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
};

function serve(dir, port) {
  const root = path.resolve(dir);
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      // A malformed address is the client's fault, not the end of the server.
      response.writeHead(400, {'Content-Type': 'text/plain'}).end('bad request\n');
      return;
    }
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    // Nothing outside the folder.
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
        return;
      }
      response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                               'Cache-Control': 'no-cache'});
      response.end(data);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port || 0, '127.0.0.1', () => {
      resolve({server, address: 'http://127.0.0.1:' + server.address().port + '/'});
    });
  });
}

module.exports = {serve};

if (require.main === module) {
  const [dir, port] = process.argv.slice(2);
  if (!dir) {
    console.error('usage: node serve.js DIR [PORT]');
    process.exit(2);
  }
  if (port !== undefined && (!/^[0-9]+$/.test(port) || Number(port) > 65535)) {
    console.error(`serve.js: '${port}' is not a port from 0 to 65535`);
    process.exit(2);
  }
  serve(dir, Number(port || 0)).then(({address}) => {
    console.log('formix is at ' + address + ' (Ctrl+C ends the server)');
  }, (error) => {
    console.error('serve.js: ' + error.message);
    process.exit(1);
  });
}
