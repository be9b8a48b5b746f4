/** A small W3C WebDriver client over fetch, for WebKitWebDriver on 127.0.0.1. */

const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';

export interface ElementRef {
  readonly [ELEMENT_KEY]: string;
}

export interface Rect {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
}

async function call<T>(url: string, method: string, body: unknown, timeoutMs: number): Promise<T> {
  const response = await fetch(url, {
    method,
    headers: body === undefined ? undefined : { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(timeoutMs),
  });
  const text = await response.text();
  const parsed = text ? (JSON.parse(text) as { value?: unknown }) : {};
  const value = parsed.value as { error?: string; message?: string } | undefined;
  if (!response.ok || (value && typeof value === 'object' && typeof value.error === 'string')) {
    throw new Error(`WebDriver ${method} ${url}: ${value?.error ?? response.status} ${value?.message ?? ''}`);
  }
  return parsed.value as T;
}

export class WebDriverSession {
  private constructor(
    private readonly base: string,
    readonly id: string,
  ) {}

  /** Starts a session; a binary that cannot start makes the driver hang, hence the timeout. */
  static async create(driverUrl: string, capabilities: Record<string, unknown>, timeoutMs = 60_000): Promise<WebDriverSession> {
    const value = await call<{ sessionId: string }>(`${driverUrl}/session`, 'POST', { capabilities: { alwaysMatch: capabilities } }, timeoutMs);
    const session = new WebDriverSession(driverUrl, value.sessionId);
    await session.command('POST', '/timeouts', { script: 60_000, pageLoad: 60_000, implicit: 0 });
    return session;
  }

  command<T>(method: string, path: string, body?: unknown, timeoutMs = 90_000): Promise<T> {
    return call<T>(`${this.base}/session/${this.id}${path}`, method, method === 'POST' ? (body ?? {}) : undefined, timeoutMs);
  }

  navigate(url: string) {
    return this.command<null>('POST', '/url', { url });
  }
  url() {
    return this.command<string>('GET', '/url');
  }
  title() {
    return this.command<string>('GET', '/title');
  }
  /** Runs a function body in the page; a returned promise is awaited by the driver. */
  execute<T>(script: string, ...args: unknown[]) {
    return this.command<T>('POST', '/execute/sync', { script, args });
  }
  findElement(css: string) {
    return this.command<ElementRef>('POST', '/element', { using: 'css selector', value: css });
  }
  elementRect(element: ElementRef) {
    return this.command<Rect>('GET', `/element/${element[ELEMENT_KEY]}/rect`);
  }
  click(element: ElementRef) {
    return this.command<null>('POST', `/element/${element[ELEMENT_KEY]}/click`);
  }
  sendKeys(element: ElementRef, text: string) {
    return this.command<null>('POST', `/element/${element[ELEMENT_KEY]}/value`, { text });
  }
  windowRect() {
    return this.command<Rect>('GET', '/window/rect');
  }
  setWindowRect(rect: Partial<Rect>) {
    return this.command<Rect>('POST', '/window/rect', rect);
  }
  /** Ends the session; the driver closes the window, which quits the shell. */
  async quit() {
    await call<null>(`${this.base}/session/${this.id}`, 'DELETE', undefined, 30_000);
  }
}
