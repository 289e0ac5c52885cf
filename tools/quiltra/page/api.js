// The editor's requests to its server. Every request carries the access
// token in its cookie; an answer other than 2xx becomes an Error with the
// server's one-line reason.

export class RequestFailed extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

async function reasonOf(response) {
  try {
    const body = await response.json();
    return body.error || response.statusText;
  } catch {
    return response.statusText;
  }
}

export async function request(path, { body, json, signal, method } = {}) {
  const options = { method: method || (body !== undefined || json !== undefined ? 'POST' : 'GET'), signal };
  if (json !== undefined) {
    options.body = JSON.stringify(json);
    options.headers = { 'Content-Type': 'application/json' };
  } else if (body !== undefined) {
    options.body = body;
  }
  const response = await fetch(path, options);
  if (!response.ok) {
    throw new RequestFailed(response.status, await reasonOf(response));
  }
  return response;
}

export async function requestJson(path, options) {
  return (await request(path, options)).json();
}
