// The preview: after every change a coarse picture at once and the full one
// after it, each shown only if no newer change came meanwhile; the picture
// shown stays until the next arrives. A click on a tile names what it
// shows; a sheet of seeds offers one seed each picture, taken by a click.

import { request, requestJson, RequestFailed } from './api.js';

export class Preview {
  // defaults: the picture's settings where the page's settings leave them out.
  constructor(elements, settingsNow, defaults, takeSeed, report) {
    this.defaults = defaults;
    this.picture = elements.picture;
    this.sheet = elements.sheet;
    this.status = elements.status;
    this.tile = elements.tile;
    this.showPreview = elements.showPreview;
    this.settingsNow = settingsNow;
    this.takeSeed = takeSeed;
    this.report = report;
    this.change = 0;
    this.controller = null;
    // What the page shows, for those who check it: the full picture's PNG
    // bytes and the change it belongs to.
    this.shown = { change: 0, kind: '', bytes: null, settings: null };
    this.picture.addEventListener('click', (event) => this.clickTile(event));
    this.sheet.addEventListener('click', (event) => this.clickSheet(event));
  }

  // Renders the settings as they stand now, dropping what an earlier change
  // asked for.
  async refresh() {
    const change = ++this.change;
    this.controller?.abort();
    const controller = new AbortController();
    this.controller = controller;
    const settings = this.settingsNow();
    for (const kind of ['coarse', 'full']) {
      const started = performance.now();
      let bytes;
      try {
        const response = await request(`/api/picture?picture=${kind}`,
          { json: settings, signal: controller.signal });
        bytes = await response.arrayBuffer();
      } catch (error) {
        if (change !== this.change || error.name === 'AbortError') return;
        if (error instanceof RequestFailed && error.status === 409) return;
        this.report(`The preview failed: ${error.message}`, true);
        return;
      }
      if (change !== this.change) return;
      this.show(bytes, kind, change, settings, performance.now() - started);
    }
  }

  // A picture's own setting, set or by default.
  setting(settings, name) {
    return settings[name] ?? this.defaults[name];
  }

  size(settings) {
    return this.setting(settings, 'size').split('x').map(Number);
  }

  show(bytes, kind, change, settings, took) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
    const old = this.picture.src;
    this.picture.onload = () => {
      if (old.startsWith('blob:')) URL.revokeObjectURL(old);
      this.picture.dataset.picture = kind;
      this.picture.dataset.change = String(change);
      this.shown = { change, kind, bytes, settings };
    };
    const [width, height] = this.size(settings);
    this.picture.style.width = `${width}px`;
    this.picture.style.aspectRatio = `${width} / ${height}`;
    this.picture.src = url;
    this.status.textContent = `${kind === 'coarse' ? 'Coarse picture' : 'Picture'} of ` +
      `${this.setting(settings, 'size')}, ${this.setting(settings, 'scene')}, ` +
      `${this.setting(settings, 'view')}: ${Math.round(took)} ms`;
  }

  async clickTile(event) {
    const settings = this.settingsNow();
    const [width, height] = this.size(settings);
    const box = this.picture.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * width / box.width);
    const y = Math.floor((event.clientY - box.top) * height / box.height);
    try {
      const answer = await requestJson('/api/tile', { json: { settings, x, y } });
      this.describeTile(answer.tile, x, y);
    } catch (error) {
      this.report(`The tile could not be named: ${error.message}`, true);
    }
  }

  describeTile(tile, x, y) {
    this.tile.replaceChildren();
    this.tile.dataset.x = x;
    this.tile.dataset.y = y;
    if (!tile) {
      this.tile.textContent = `Pixel ${x}, ${y} shows no tile (a joint or the background).`;
      this.tile.dataset.tile = '';
      return;
    }
    this.tile.dataset.tile = JSON.stringify(tile);
    const rows = [
      ['Tile', `row ${tile.row}, column ${tile.column}`],
      ['Object', tile.object], ['Face', tile.face], ['Material', tile.material],
      ['Key', tile.key],
      ['Image', tile.pick < 0 ? 'none (the table is empty)' : `${tile.pick}: ${tile.file}`],
      ['Tint', `gamma ${tile.gamma}, hue ${tile.hue}°, saturation ${tile.saturation} %`],
    ];
    const list = document.createElement('dl');
    for (const [term, value] of rows) {
      const dt = document.createElement('dt');
      dt.textContent = term;
      const dd = document.createElement('dd');
      dd.textContent = String(value);
      list.append(dt, dd);
    }
    this.tile.append(list);
  }

  async showSeeds(seeds) {
    const change = ++this.change;
    this.controller?.abort();
    const settings = this.settingsNow();
    this.status.textContent = `Rendering seeds ${seeds}…`;
    try {
      const response = await request('/api/sheet', { json: { settings, seeds } });
      const layout = JSON.parse(response.headers.get('X-Quiltra-Sheet'));
      const bytes = await response.arrayBuffer();
      if (change !== this.change) return;
      this.layout = layout;
      const old = this.sheet.src;
      this.sheet.src = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
      if (old.startsWith('blob:')) URL.revokeObjectURL(old);
      this.sheet.hidden = false;
      this.picture.hidden = true;
      this.showPreview.hidden = false;
      this.status.textContent = `Seeds ${seeds}: click a picture to take its seed`;
    } catch (error) {
      if (error instanceof RequestFailed && error.status === 409) return;
      this.report(`The seeds could not be shown: ${error.message}`, true);
    }
  }

  backToPreview() {
    this.sheet.hidden = true;
    this.picture.hidden = false;
    this.showPreview.hidden = true;
  }

  clickSheet(event) {
    const layout = this.layout;
    if (!layout) return;
    const box = this.sheet.getBoundingClientRect();
    const x = (event.clientX - box.left) * this.sheet.naturalWidth / box.width;
    const y = (event.clientY - box.top) * this.sheet.naturalHeight / box.height;
    const column = Math.floor((x - layout.gap / 2) / (layout.cellWidth + layout.gap));
    const row = Math.floor((y - layout.gap / 2) / (layout.cellHeight + layout.gap));
    const index = row * layout.columns + column;
    if (column < 0 || column >= layout.columns || index < 0 || index >= layout.seeds.length) return;
    this.backToPreview();
    this.takeSeed(layout.seeds[index]);
  }
}
