// The live editor: the page's settings (the values the user set, the
// images, the scene, view and size), the rollout and the images that change
// them, the preview that follows them, and the settings file they are saved
// to and loaded from.

import { request, requestJson } from './api.js';
import { ImageTable } from './images.js';
import { Preview } from './preview.js';
import { Rollout } from './rollout.js';

const $ = (id) => document.getElementById(id);

const editor = {
  session: null,
  // The settings as the server takes them; parameters holds only the
  // values the user set, the others being a new map's.
  settings: null,
  rollout: null,
  images: null,
  preview: null,
  lastSaved: null,
};
window.quiltraEditor = editor;

function report(message, failed = false) {
  const status = $('status');
  status.textContent = message;
  status.classList.toggle('failed', failed);
}

// A picture's own setting (scene, view, size), set or by default.
function pictureSetting(name) {
  return editor.settings[name] ?? editor.session.defaults[name];
}

// Every parameter's value as the map holds it: the one set, or a new map's,
// the key being the scene's own where none is set.
function effectiveValues() {
  const values = {};
  for (const parameter of editor.session.parameters) {
    values[parameter.flag] = parameter.value;
  }
  values['rnd-by'] = editor.session.sceneKeys[pictureSetting('scene')];
  return { ...values, ...editor.settings.parameters };
}

function settingsNow() {
  return JSON.parse(JSON.stringify(editor.settings));
}

function changed() {
  editor.rollout.show(effectiveValues());
  editor.preview.refresh();
}

function setParameter(flag, value) {
  editor.settings.parameters[flag] = value;
  changed();
}

function showSettings() {
  $('scene').value = pictureSetting('scene');
  $('view').value = pictureSetting('view');
  $('size').value = pictureSetting('size');
  editor.images.show(editor.settings.images);
  editor.rollout.show(effectiveValues());
}

function download(text, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

function saveName() {
  const name = $('save-name').value.trim();
  return name.endsWith('.json') ? name : `${name}.json`;
}

async function saveSettings(write) {
  const name = saveName();
  try {
    if (write) {
      const answer = await requestJson('/api/settings-file/write',
        { json: { settings: settingsNow(), name } });
      report(`Saved ${answer.path}`);
    } else {
      const text = await (await request('/api/settings-file',
        { json: { settings: settingsNow(), name } })).text();
      editor.lastSaved = text;
      download(text, name);
      report(`Downloaded ${name}`);
    }
  } catch (error) {
    report(`The settings were not saved: ${error.message}`, true);
  }
}

async function loadSettings(file) {
  try {
    const text = await file.text();
    const answer = await requestJson(`/api/settings-file/read?name=${encodeURIComponent(file.name)}`,
      { body: text });
    editor.settings = answer.settings;
    showSettings();
    editor.preview.refresh();
    report(`Loaded ${file.name}`);
  } catch (error) {
    report(`${file.name} was not loaded: ${error.message}`, true);
  }
}

function wire() {
  $('scene').addEventListener('change', (e) => { editor.settings.scene = e.target.value; changed(); });
  $('view').addEventListener('change', (e) => { editor.settings.view = e.target.value; changed(); });
  $('size').addEventListener('change', (e) => {
    const size = e.target.value.trim();
    const match = /^(\d+)x(\d+)$/.exec(size);
    const side = editor.session.limits.pictureSide;
    if (!match || +match[1] < 1 || +match[2] < 1 || +match[1] > side || +match[2] > side) {
      report(`The size is WIDTHxHEIGHT, each from 1 to ${side}`, true);
      e.target.value = pictureSetting('size');
      return;
    }
    editor.settings.size = size;
    changed();
  });
  $('show-seeds').addEventListener('click', () => editor.preview.showSeeds($('seeds').value.trim()));
  $('show-preview').addEventListener('click', () => editor.preview.backToPreview());
  $('open-files').addEventListener('click', () => editor.images.open());
  $('reload-files').addEventListener('click', async () => {
    try {
      await editor.images.reload();
      editor.preview.refresh();
      report('The images were read again');
    } catch (error) {
      report(`The images were not read again: ${error.message}`, true);
    }
  });
  $('download').addEventListener('click', () => saveSettings(false));
  $('save').addEventListener('click', () => saveSettings(true));
  $('load').addEventListener('change', (e) => {
    if (e.target.files.length > 0) loadSettings(e.target.files[0]);
    e.target.value = '';
  });
  $('banner').href = editor.session.homePage;

  // Files dropped anywhere on the page.
  const hint = $('drop-hint');
  document.addEventListener('dragover', (e) => {
    if (![...e.dataTransfer.types].includes('Files')) return;
    e.preventDefault();
    hint.hidden = false;
  });
  document.addEventListener('dragleave', (e) => {
    if (e.relatedTarget === null) hint.hidden = true;
  });
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    hint.hidden = true;
    if (e.dataTransfer.files.length > 0) editor.images.upload([...e.dataTransfer.files]);
  });
}

async function start() {
  try {
    editor.session = await requestJson('/api/session');
  } catch (error) {
    report(`The editor could not start: ${error.message}`, true);
    return;
  }
  $('class-name').textContent = editor.session.className;
  editor.settings = editor.session.settings;
  editor.rollout = new Rollout($('rollout'), editor.session.parameters, setParameter);
  editor.images = new ImageTable(
    { table: $('table'), folder: $('folder'), openDialog: $('open-dialog'), openList: $('open-list') },
    (ids) => { editor.settings.images = ids; changed(); }, report);
  editor.preview = new Preview(
    { picture: $('picture'), sheet: $('sheet'), status: $('picture-status'), tile: $('tile'),
      showPreview: $('show-preview') },
    settingsNow, editor.session.defaults, (seed) => setParameter('seed', seed), report);
  editor.images.setAvailable(editor.session.images);
  showSettings();
  wire();
  report(`Images from ${editor.session.folders.join(', ')}`);
  document.body.dataset.ready = 'true';
  editor.preview.refresh();
}

start();
