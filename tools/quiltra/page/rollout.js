// The rollout's controls bound to the map's parameters: each spinner and
// radio button of the template to the parameter whose descriptor names its
// control identifier, with that parameter's range, step and default.

import { Spinner } from './spinner.js';

export class Rollout {
  // catalog: the descriptor's parameters; change(flag, value): a value the
  // user set.
  constructor(root, catalog, change) {
    this.spinners = new Map();
    this.radios = new Map();
    for (const parameter of catalog) {
      const [first] = parameter.controls;
      if (parameter.control === 'spinner') {
        const element = root.querySelector(`.spinner[data-edit="${first}"]`);
        if (!element) continue;
        this.spinners.set(parameter.flag,
          new Spinner(element, parameter, (value) => change(parameter.flag, value)));
      } else if (parameter.control === 'radio') {
        const buttons = parameter.controls.map((id) =>
          root.querySelector(`input[type=radio][data-control="${id}"]`));
        buttons.forEach((button, index) => {
          if (!button) return;
          button.value = parameter.choices[index];
          button.dataset.parameter = parameter.flag;
          button.dataset.default = parameter.default;
          button.dataset.low = parameter.low;
          button.dataset.high = parameter.high;
          button.addEventListener('change', () => {
            if (button.checked) change(parameter.flag, button.value);
          });
        });
        this.radios.set(parameter.flag, buttons.filter(Boolean));
      }
    }
  }

  // Shows every parameter's value as the map holds it.
  show(values) {
    for (const [flag, spinner] of this.spinners) {
      if (flag in values) spinner.show(Number(values[flag]));
    }
    for (const [flag, buttons] of this.radios) {
      for (const button of buttons) button.checked = button.value === values[flag];
    }
  }
}
