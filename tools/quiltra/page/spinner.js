// A spinner of the rollout: an edit field that takes a typed value, with
// arrows beside it that step the value when clicked and change it while
// dragged up or down, as the host's spinners do. Values stay within the
// parameter's range; floats keep the digits of their step.

const DRAG_PIXELS_PER_STEP = 2;

function decimalsOf(step) {
  const text = String(step);
  const point = text.indexOf('.');
  return point < 0 ? 0 : text.length - point - 1;
}

export class Spinner {
  // element: the template's spinner (data-edit, data-spin); parameter: its
  // entry of the descriptor; commit(value): called with every new value.
  constructor(element, parameter, commit) {
    this.parameter = parameter;
    this.commit = commit;
    this.integer = parameter.type === 'int';
    this.autoStep = parameter.step === 'auto';
    this.decimals = this.integer ? 0 : Math.max(decimalsOf(parameter.step), 2);
    element.dataset.parameter = parameter.flag;
    element.dataset.low = parameter.low;
    element.dataset.high = parameter.high;
    element.dataset.step = parameter.step;
    element.dataset.default = parameter.default;
    element.title = `${parameter.label}: ${parameter.low} to ${parameter.high}`;

    this.edit = document.createElement('input');
    this.edit.className = 'edit';
    this.edit.id = `control-${element.dataset.edit}`;
    this.edit.setAttribute('role', 'spinbutton');
    this.edit.setAttribute('aria-label', parameter.label);
    this.edit.setAttribute('aria-valuemin', parameter.low);
    this.edit.setAttribute('aria-valuemax', parameter.high);
    this.edit.inputMode = this.integer ? 'numeric' : 'decimal';
    this.edit.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') this.take(this.edit.value);
      if (event.key === 'Escape') this.show(this.value);
      if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
        event.preventDefault();
        this.set(this.value + (event.key === 'ArrowUp' ? 1 : -1) * this.clickStep());
      }
    });
    this.edit.addEventListener('change', () => this.take(this.edit.value));

    this.arrows = document.createElement('span');
    this.arrows.className = 'spin';
    this.arrows.id = `control-${element.dataset.spin}`;
    this.arrows.title = 'Drag up or down; click an arrow for one step; right-click for the default';
    this.arrows.innerHTML = '<span class="up">▲</span><span class="down">▼</span>';
    this.arrows.addEventListener('pointerdown', (event) => this.startDrag(event));
    this.arrows.addEventListener('contextmenu', (event) => {
      event.preventDefault();
      this.set(Number(parameter.default));
    });
    element.replaceChildren(this.edit, this.arrows);
    this.value = Number(parameter.value);
    this.show(this.value);
  }

  // One click's step: the descriptor's, or one for a scaled integer.
  clickStep() {
    return this.autoStep ? 1 : Number(this.parameter.step);
  }

  // A drag's step per move: the descriptor's, or for a spinner that scales
  // its step, about a hundredth of the value's size.
  dragStep(value) {
    if (!this.autoStep) return Number(this.parameter.step);
    const size = Math.max(1, Math.abs(value));
    return Math.max(1, 10 ** (Math.floor(Math.log10(size)) - 2));
  }

  clamp(value) {
    const low = Number(this.parameter.low);
    const high = Number(this.parameter.high);
    let v = Math.min(high, Math.max(low, value));
    v = this.integer ? Math.round(v) : Number(v.toFixed(this.decimals));
    return Math.min(high, Math.max(low, v));
  }

  show(value) {
    this.value = value;
    this.edit.value = this.integer ? String(value) : value.toFixed(this.decimals);
    this.edit.setAttribute('aria-valuenow', value);
  }

  // A value the user typed: a number within range, else the field goes back.
  take(text) {
    const typed = Number(String(text).trim());
    if (String(text).trim() === '' || !Number.isFinite(typed)) {
      this.show(this.value);
      return;
    }
    this.set(typed);
  }

  set(value) {
    const v = this.clamp(value);
    const changed = v !== this.value;
    this.show(v);
    if (changed) this.commit(v);
  }

  startDrag(event) {
    if (event.button !== 0) return;
    event.preventDefault();
    const arrows = this.arrows;
    arrows.setPointerCapture(event.pointerId);
    const startY = event.clientY;
    const startValue = this.value;
    const up = event.target.classList.contains('up') ||
      event.clientY < arrows.getBoundingClientRect().top + arrows.clientHeight / 2;
    let dragged = false;
    const move = (e) => {
      const steps = Math.trunc((startY - e.clientY) / DRAG_PIXELS_PER_STEP);
      if (steps === 0 && !dragged) return;
      dragged = true;
      this.set(startValue + steps * this.dragStep(startValue));
    };
    const end = () => {
      arrows.removeEventListener('pointermove', move);
      arrows.removeEventListener('pointerup', end);
      arrows.removeEventListener('pointercancel', end);
      if (!dragged) this.set(this.value + (up ? 1 : -1) * this.clickStep());
    };
    arrows.addEventListener('pointermove', move);
    arrows.addEventListener('pointerup', end);
    arrows.addEventListener('pointercancel', end);
  }
}
