// The map's table as thumbnails, with the images of the served folders to
// add from; files dropped on the page are uploaded into the server's folder
// of uploads and added to the table.

import { request, requestJson } from './api.js';

let thumbnailRound = 0;

function thumbnail(id, name) {
  const img = document.createElement('img');
  img.src = `/api/thumbnail?id=${encodeURIComponent(id)}&round=${thumbnailRound}`;
  img.alt = name;
  img.loading = 'lazy';
  return img;
}

function button(text, title, action) {
  const b = document.createElement('button');
  b.type = 'button';
  b.textContent = text;
  b.title = title;
  b.addEventListener('click', action);
  return b;
}

export class ImageTable {
  // changed(ids): the table's new entries, in order.
  constructor({ table, folder, openDialog, openList }, changed, report) {
    this.tableList = table;
    this.folderList = folder;
    this.openDialog = openDialog;
    this.openList = openList;
    this.changed = changed;
    this.report = report;
    this.available = [];
    this.ids = [];
  }

  nameOf(id) {
    const image = this.available.find((i) => i.id === id);
    return image ? image.name : id.slice(id.indexOf('/') + 1);
  }

  setAvailable(images) {
    this.available = images;
    this.renderFolder();
    this.renderTable();
  }

  show(ids) {
    this.ids = [...ids];
    this.renderTable();
  }

  update(ids) {
    this.show(ids);
    this.changed([...this.ids]);
  }

  renderTable() {
    const items = this.ids.map((id, index) => {
      const li = document.createElement('li');
      li.dataset.id = id;
      const name = this.nameOf(id);
      const caption = document.createElement('span');
      caption.textContent = `${index}: ${name}`;
      const tools = document.createElement('span');
      tools.className = 'tools';
      tools.append(
        button('◀', 'Move earlier in the table', () => this.move(index, -1)),
        button('▶', 'Move later in the table', () => this.move(index, 1)),
        button('+1', 'Repeat: one more entry of this image, which makes it more frequent',
          () => this.repeat(index)),
        button('✕', 'Remove from the table', () => this.remove(index)));
      li.append(thumbnail(id, name), caption, tools);
      return li;
    });
    this.tableList.replaceChildren(...items);
  }

  renderFolder() {
    const items = this.available.map((image) => {
      const li = document.createElement('li');
      li.dataset.id = image.id;
      const caption = document.createElement('span');
      caption.textContent = image.uploaded ? `${image.name} (uploaded)` : image.name;
      li.append(thumbnail(image.id, image.name), caption,
        button('+', 'Add to the end of the table', () => this.update([...this.ids, image.id])));
      return li;
    });
    this.folderList.replaceChildren(...items);
  }

  move(index, by) {
    const to = index + by;
    if (to < 0 || to >= this.ids.length) return;
    const ids = [...this.ids];
    [ids[index], ids[to]] = [ids[to], ids[index]];
    this.update(ids);
  }

  repeat(index) {
    const ids = [...this.ids];
    ids.splice(index + 1, 0, ids[index]);
    this.update(ids);
  }

  remove(index) {
    const ids = [...this.ids];
    ids.splice(index, 1);
    this.update(ids);
  }

  // "Open files": the checked images replace the whole table, as the
  // rollout's button does.
  open() {
    const items = this.available.map((image) => {
      const li = document.createElement('li');
      const label = document.createElement('label');
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.value = image.id;
      box.checked = this.ids.includes(image.id);
      label.append(box, ` ${image.name}`);
      li.append(label);
      return li;
    });
    this.openList.replaceChildren(...items);
    this.openDialog.returnValue = '';
    this.openDialog.onclose = () => {
      if (this.openDialog.returnValue !== 'open') return;
      const picked = [...this.openList.querySelectorAll('input:checked')].map((b) => b.value);
      if (picked.length > 0) this.update(picked);
    };
    this.openDialog.showModal();
  }

  // "Reload files": the bitmaps read their files again.
  async reload() {
    const answer = await requestJson('/api/reload', { json: {} });
    thumbnailRound += 1;
    this.setAvailable(answer.images);
  }

  // Uploads the files one by one and adds each stored one to the table.
  async upload(files) {
    const added = [];
    for (const file of files) {
      this.report(`Uploading ${file.name}…`);
      try {
        const answer = await requestJson(`/api/upload?name=${encodeURIComponent(file.name)}`,
          { body: file });
        this.setAvailable(answer.images);
        if (answer.image) added.push(answer.image.id);
      } catch (error) {
        this.report(`${file.name} was not added: ${error.message}`, true);
        if (added.length > 0) this.update([...this.ids, ...added]);
        return;
      }
    }
    this.report(`Added ${added.length} uploaded image${added.length === 1 ? '' : 's'}`);
    if (added.length > 0) this.update([...this.ids, ...added]);
  }

  async refreshAvailable() {
    const answer = await (await request('/api/images')).json();
    this.setAvailable(answer.images);
  }
}
