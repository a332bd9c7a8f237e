// Under Node.js there is no Web Audio: a stand-in context, enough for SDL's audio back end to open
// its device, and a way for the test program to ask the audio node for one buffer of samples.
(function () {
  class StandInAudioContext {
    constructor() {
      this.sampleRate = 44100;
      this.state = 'running';
      this.destination = {};
    }
    createScriptProcessor(bufferSize, inputs, outputs) {
      return {bufferSize, channels: outputs, onaudioprocess: null, connect() {}, disconnect() {}};
    }
    resume() { return Promise.resolve(); }
    close() { return Promise.resolve(); }
  }
  globalThis.AudioContext = StandInAudioContext;
  if (typeof globalThis.document === 'undefined') {
    globalThis.document = {getElementById: () => null, addEventListener() {}, removeEventListener() {}};
  }
  if (typeof globalThis.navigator === 'undefined') globalThis.navigator = {};
})();

// Returns the sum of the absolute sample values of one buffer the node produced.
Module['pullAudioFrame'] = function () {
  const node = Module['SDL2'].audio.scriptProcessorNode;
  const data = [];
  for (let c = 0; c < node.channels; ++c) data.push(new Float32Array(node.bufferSize));
  node.onaudioprocess({outputBuffer: {numberOfChannels: node.channels, getChannelData: (c) => data[c]}});
  let sum = 0;
  for (const channel of data) for (const v of channel) sum += Math.abs(v);
  return sum;
};
